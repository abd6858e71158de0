#!/usr/bin/python3
"""Writes space_group_operators.txt: the full operator list of every space-group setting that the
symbol parser is meant to reproduce, taken from gemmi as an independent reference: gemmi's own
settings, and every name of the installation's Ket.spg that gemmi knows under another name (the
short monoclinic symbols).

One line per setting: the lower-case symbol, "|", then the operators separated by ";", each as the
nine rotation entries row by row and the three translation components in units of 1/24, reduced
into 0..23. Centrosymmetric groups with two origin choices are taken with the centre at the origin;
R groups on hexagonal axes. Run with the system python that has gemmi:
  make_space_group_operators.py space_group_operators.txt ../../files/Ket.spg"""

import sys
import gemmi


def operator_line(symbol, sg):
    ops = []
    for op in sg.operations():
        rot = [v // 24 for row in op.rot for v in row]
        tra = [t % 24 for t in op.tran]
        ops.append(' '.join(str(v) for v in rot + tra))
    return symbol + '|' + ';'.join(sorted(ops))


def spg_names(spg_path):
    with open(spg_path) as f:
        lines = f.read().splitlines()
    start = 0 if lines[0].startswith('p 1') else 26
    names = []
    for line in lines[start:]:
        if line.startswith('$$$$'):
            break
        names.append(line[:12].strip())
    return names


def main(out_path, spg_path):
    table = list(gemmi.spacegroup_table())
    has_choice2 = {(sg.number, sg.hm) for sg in table if sg.ext == '2'}
    lines = []
    seen = set()
    for sg in table:
        if sg.ext == 'R':
            continue
        if sg.ext == '1' and (sg.number, sg.hm) in has_choice2:
            continue
        symbol = sg.hm.lower()
        # gemmi's own marks for further settings ("(a)", "2a") are not symbols.
        if 'e' in symbol or '(' in symbol or any(c.isalpha() for c in symbol.split()[-1][1:].replace('/', '')):
            continue
        if len(symbol) > 16 or symbol in seen:
            continue
        seen.add(symbol)
        lines.append(operator_line(symbol, sg))
    for name in spg_names(spg_path):
        if name in seen:
            continue
        sg = gemmi.find_spacegroup_by_name(name)
        if sg.ext == '1' and (sg.number, sg.hm) in has_choice2:
            sg = gemmi.find_spacegroup_by_name(sg.hm + ':2')
        seen.add(name)
        lines.append(operator_line(name, sg))
    with open(out_path, 'w') as f:
        f.write('\n'.join(lines) + '\n')


if __name__ == '__main__':
    main(sys.argv[1], sys.argv[2])
