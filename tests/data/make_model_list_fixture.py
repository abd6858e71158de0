"""Writes model_lists/one_model.hex: the model-list file of one model with one atom (a distinct
value in every field), one bond and ten scores, built here from the record layout alone (struct,
little-endian, a 4-byte length before and after every record) so that the C++ writer is checked
against an independent encoding. Run with /usr/bin/python3 from this directory."""
import struct


def record(payload):
    n = struct.pack('<i', len(payload))
    return n + payload + n


atom = b''.join([
    struct.pack('<3f', 0.125, 0.25, 0.375),                                   # xyz
    struct.pack('<f', 2.5),                                                   # biso
    struct.pack('<6f', 0.5, 0.75, 1.25, -0.0625, 0.03125, -0.015625),        # aniso
    struct.pack('<f', 0.875),                                                 # occ
    struct.pack('<f', 0.1875),                                                # sitefac
    struct.pack('<f', 60000.0),                                               # zcode
    struct.pack('<i', 20003),                                                 # spcode
    b'C3_alt'.ljust(16, b' '),                                                # label
    struct.pack('<i', 65),                                                    # altloc
    struct.pack('<i', -7),                                                    # aux1
    struct.pack('<i', 11),                                                    # aux2
    struct.pack('<i', 13),                                                    # bpar
    struct.pack('<i', -17),                                                   # aux3
    struct.pack('<i', 6),                                                     # elem
    struct.pack('<3f', 0.001953125, 0.00390625, 0.0078125),                   # sxyz
    struct.pack('<i', 19),                                                    # aux4
    struct.pack('<i', -23),                                                   # aux5
])
assert len(atom) == 116
bond = struct.pack('<iiffi', 1, 2, 1.53125, 0.3, 2)
scores = struct.pack('<10f', 1.5, -2.0, 3.25, 4.0, 0.0, 6.125, 7.0, 8.5, 2.0, 10.75)

data = (record(struct.pack('<i', 1)) + record(struct.pack('<i', 1)) + record(atom) +
        record(struct.pack('<i', 1)) + record(bond) + record(scores))

with open('model_lists/one_model.hex', 'w') as out:
    out.write('# one model, one atom, one bond, ten scores; written by make_model_list_fixture.py\n')
    for i in range(0, len(data), 16):
        out.write(' '.join('%02x' % b for b in data[i:i + 16]) + '\n')
