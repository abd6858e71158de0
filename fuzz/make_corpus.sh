#!/usr/bin/env bash
# Makes the seed inputs of the fuzz targets, fuzz/corpus/TARGET/, from the bundled examples, one
# MTZ fixture of the tests, the hostile inputs of the test data and the small structure files of
# the reader tests. The seeds are committed; run
# this again when those sources change. Needs gemmi for Python (the cut of the protein example).
set -euo pipefail
cd "$(dirname "$0")/.."
ex=examples
ho=tests/data/hostile_inputs
out=fuzz/corpus
rm -rf "$out"
mkdir -p "$out/directives" "$out/reflections" "$out/mtz" "$out/structures"

# Directive files: every example's, and each hostile one that differs from its example's.
for ket in "$ex"/*/*.ket; do
  cp "$ket" "$out/directives/example-$(basename "$ket")"
done
for ket in "$ho"/*/*.ket; do
  name=$(basename "$ket")
  folder=$(basename "$(dirname "$ket")")
  [ "$(cat "$ket")" = /dev/zero ] && continue
  cmp -s "$ket" "$ex/${name%.ket}/$name" && continue
  cp "$ket" "$out/directives/hostile-$folder-$name"
done

# Reflection files: the first line is one more data sub-directive, the rest the file.
reflections() {
  { printf '%s\n' "$2"; cat "$3"; } > "$out/reflections/$1.txt"
}
reflections example-cssncl3-fixed 'form (3i4,2f8.2)' "$ex/cssncl3/cssncl3.hkl"
reflections example-cssncl3-free 'form free' "$ex/cssncl3/cssncl3.hkl"
reflections example-cssncl3-auto 'spac auto' "$ex/cssncl3/cssncl3.hkl"
reflections example-cuoac-first-lines 'form (3i4,2f8.2)' <(head -150 "$ex/cuoac/cuoac.hkl")
reflections example-sucrose-guessed 'form gues' <(head -150 "$ex/sucrose/sucrose.hkl")
# The hostile reflection files, and the hostile directive lines that act on the small example.
reflections hostile-01 'cont Cs -1 Sn 1 Cl 3' "$ho/01-ket-negative-content-estats/cssncl3.hkl"
reflections hostile-02 'fosq' "$ho/02-hkl-huge-intensity-estats/cssncl3.hkl"
reflections hostile-04 'spac auto' "$ho/04-hkl-tiny-file-spacegroup-auto/alga.hkl"
reflections hostile-09 'cell 1000 5 2 10 90 90' "$ho/09-ket-cell-overflow-unique-codes/cssncl3.hkl"
reflections hostile-19 'fosq' "$ho/19-hkl-index-512-memory/cssncl3.hkl"
reflections hostile-20 'fosq' "$ho/20-hkl-slow-in-sanitizer-build/cssncl3.hkl"

# MTZ files: the protein example cut to 6 A, a small fixture, and every hostile MTZ file.
/usr/bin/python3 tests/data/mtz/cut_mtz.py "$ex/rnase/rnase25_Nat_Derivs.mtz" "$out/mtz/example-rnase-6A.mtz" 6.0
cp tests/data/mtz/5e5z.mtz "$out/mtz/fixture-5e5z.mtz"
for mtz in "$ho"/*/*.mtz; do
  cp "$mtz" "$out/mtz/hostile-$(basename "$(dirname "$mtz")").mtz"
done
# Structure files: the first line is the extension that chooses the format, the rest the file. Long
# files are cut to their first lines: the fuzzer mutates small inputs faster, and a cut file is
# one more broken input.
st=tests/data/structure_files
structure() {
  { printf '%s\n' "$2"; cat "$3"; } > "$out/structures/$1.$2"
}
structure example-geometry-sucrose cif "$ex/geometry/sucrose.cif"
structure fixture-1519159 cif "$st/1519159.cif"
structure fixture-2242624 cif "$st/2242624.cif"
structure fixture-5i55-first-lines cif <(head -120 "$st/5i55.cif")
structure fixture-1mgw-cut pdb "$st/1mgw_cut.pdb"
structure fixture-heavy-atoms pdb "$st/heavy_atoms.pdb"
structure fixture-pdb1gdr-first-lines pdb <(head -60 "$st/pdb1gdr.ent")
structure fixture-cssncl3 res "$st/cssncl3.res"
structure fixture-sucrose res "$st/sucrose.res"
structure fixture-sad-first-lines res <(head -80 "$st/sad.res")
structure fixture-test3d xyz "$st/test3d.xyz"
structure fixture-mol24 mol "$st/mol24.mol"
structure fixture-culgi-00 mol2 "$st/culgi_00.mol2"
structure fixture-mol24 zmt "$st/mol24.zmt"
structure fixture-culgi-00-internal mop "$st/culgi_00_internal.mop"
# No fixture holds a fractional-coordinate file: a title, the cell, one atom per line.
structure made-cssncl3 fra <(printf 'Structure CsSnCl3\n 5.5592 5.5592 5.5592 90 90 90\nCs 0.5 0.5 0.5\nSn 0 0 0\nCl 0.5 0 0\n')
du -sh "$out"/*
