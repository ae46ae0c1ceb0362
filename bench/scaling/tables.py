#!/usr/bin/env python3
"""Writes the tables of the scaling measurements, and the same problem as an LP file.

usage: tables.py KIND N M SEED FOLDER      writes FOLDER/producao.txt, vpl.txt and plano.lp
                                           and prints the production target for --meta

KIND is one of
  realistic     each mine on the example's scale (production rising with the option, NPV a
                concave function of it, productions in tenths and NPVs in hundredths), the
                target 90 N / 7
  noise         the realistic productions, NPV twice the production plus a noise of at most
                0.5 either way, in hundredths; the target 90 N / 7
  tenths        the realistic shape shrunk so that N mines share the target 90 (productions in
                tenths and NPVs in hundredths, as planners type them, so that on many mines
                the productions repeat and many plans total exactly 90)
  exact90       whole productions 6-12 and NPVs 0-9: very many plans total exactly 90
  tradeoff      NPV about 2.9 times production, near the excess price; target 90
  magnitudes    NPVs up to 1e9; target 90
  proportional  NPV twice the production, exactly; target 90
  tied          the realistic mines with each option twice over (M even): every plan ties with
                2^N others, a count known by arithmetic; the target 90 N / 7
  pairs         two distinct (production, NPV) pairs a mine, each M / 2 times, productions
                whole multiples of 4 that no plan can make total the target 90 (an
                integrality gap no Lagrangian bound closes)
The LP file states the problem for a MIP solver, in the CPLEX LP form that both CBC and GLPK
read: x_i_k binary, one option a mine, production - target = over - under, maximise
NPV - 3 under - 15 over. Only one of under and over is ever positive at an optimum (both
positive costs 18 a unit more than the smaller alone), so the objective is lavra's fo, each
side of the target at its own price. Every coefficient is written with the very text the
table file holds, so that both state the same numbers.
"""
import os
import random
import sys

REALISTIC_TARGET_SHARE = 90 / 7
TERMS_A_LINE = 8


def realistic(r, n, m, scale):
    # scale 1 keeps every mine on the example's scale; the arithmetic for it is the one the
    # recorded realistic tables were made with, so their seeds give the same tables.
    production, npv = [], []
    mean_step = 1.4 * 90 / 7 / (m - 1) * scale
    for _ in range(n):
        total, p = 0.0, [0.0]
        for _ in range(1, m):
            total += mean_step * (0.5 + r.random())
            p.append(round(10 * total) / 10)
        top = max(p[-1], 0.1)
        peak_at = top * (0.6 + 0.5 * r.random())
        peak = (8.0 + 19.0 * r.random()) * scale
        start = -(2.0 + 7.0 * r.random()) * scale
        c = (peak - start) / (peak_at * peak_at)
        production.append(p)
        npv.append([round(100 * (start + 2 * c * peak_at * x - c * x * x)) / 100 for x in p])
    return production, npv


def noisy(r, production):
    return [[round(100 * (2.0 * x + r.uniform(-0.5, 0.5))) / 100 for x in p] for p in production]


def hard(kind, r, n, m):
    production, npv = [], []
    for _ in range(n):
        p, v = [], []
        for _ in range(m):
            if kind == 'exact90':
                x, y = r.randint(6, 12), r.randint(0, 9)
            elif kind == 'tradeoff':
                x = round(r.uniform(3, 15), 1)
                y = round(2.9 * x + r.uniform(-0.3, 0.3), 2)
            elif kind == 'magnitudes':
                x, y = round(r.uniform(3, 9), 1), round(r.uniform(-1e9, 1e9), 0)
            elif kind == 'proportional':
                x = round(r.uniform(1, 25), 1)
                y = round(2.0 * x, 2)
            else:
                sys.exit('tables.py: unknown kind ' + kind)
            p.append(x)
            v.append(y)
        production.append(p)
        npv.append(v)
    return production, npv


def signed_terms(coefficients, names):
    # A term's sign is written as the operator, never as "+ -c", which GLPK refuses; terms are
    # spread over lines, as a line of 200,000 terms is more than a reader need take.
    terms = []
    for text, name in zip(coefficients, names):
        if text.startswith('-'):
            terms.append('- %s %s' % (text[1:], name))
        else:
            terms.append('+ %s %s' % (text, name))
    lines = []
    for start in range(0, len(terms), TERMS_A_LINE):
        lines.append('   ' + ' '.join(terms[start:start + TERMS_A_LINE]))
    return lines


def write_lp(path, production_text, npv_text, target):
    n, m = len(production_text), len(production_text[0])
    cells = [(i, k) for i in range(n) for k in range(m)]
    names = ['x_%d_%d' % cell for cell in cells]
    lines = ['Maximize', ' obj:']
    lines += signed_terms([npv_text[i][k] for i, k in cells], names)
    lines += ['   - 3 under - 15 over', 'Subject To']
    for i in range(n):
        lines.append(' one_%d:' % i)
        lines += signed_terms(['1'] * m, names[i * m:(i + 1) * m])
        lines.append('   = 1')
    lines.append(' target:')
    lines += signed_terms([production_text[i][k] for i, k in cells], names)
    lines.append('   - over + under = %d' % target)
    lines += ['Bounds', ' under >= 0', ' over >= 0', 'Binary']
    lines += [' ' + name for name in names]
    lines.append('End')
    with open(path, 'w') as f:
        f.write('\n'.join(lines) + '\n')


def main():
    if len(sys.argv) != 6:
        sys.exit(__doc__.split('\n\n')[1])
    kind, folder = sys.argv[1], sys.argv[5]
    try:
        n, m, seed = int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
    except ValueError:
        sys.exit('tables.py: N, M and SEED are whole numbers')
    if n < 1 or m < 2:
        sys.exit('tables.py: N is at least 1 and M at least 2')
    r = random.Random(seed)
    if kind == 'realistic':
        production, npv = realistic(r, n, m, 1.0)
        target = round(90 * n / 7)
    elif kind == 'noise':
        production, _ = realistic(r, n, m, 1.0)
        npv = noisy(r, production)
        target = round(90 * n / 7)
    elif kind == 'tied':
        if m % 2 != 0:
            sys.exit('tables.py: tied tables need an even M')
        production, npv = realistic(r, n, m // 2, 1.0)
        production = [[x for x in row for _ in range(2)] for row in production]
        npv = [[x for x in row for _ in range(2)] for row in npv]
        target = round(90 * n / 7)
    elif kind == 'pairs':
        production, npv = [], []
        for _ in range(n):
            low, high = 4 * r.randint(0, 2), 4 * r.randint(3, 5)
            low_npv = round(r.uniform(0, 4), 2)
            high_npv = round(low_npv + (high - low) * r.uniform(2.5, 3.5), 2)
            production.append([low, high] * (m // 2) + [low] * (m % 2))
            npv.append([low_npv, high_npv] * (m // 2) + [low_npv] * (m % 2))
        target = 90
    elif kind == 'tenths':
        production, npv = realistic(r, n, m, 7 / n)
        target = 90
    else:
        production, npv = hard(kind, r, n, m)
        target = 90
    production_text = [['%g' % x for x in row] for row in production]
    npv_text = [['%.10g' % x for x in row] for row in npv]
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, 'producao.txt'), 'w') as f:
        f.write(''.join(' '.join(row) + '\n' for row in production_text))
    with open(os.path.join(folder, 'vpl.txt'), 'w') as f:
        f.write(''.join(' '.join(row) + '\n' for row in npv_text))
    write_lp(os.path.join(folder, 'plano.lp'), production_text, npv_text, target)
    print(target)


main()
