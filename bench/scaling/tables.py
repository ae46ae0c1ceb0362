#!/usr/bin/env python3
"""Writes the tables of the scaling measurements, and the same problem as an LP file.

usage: tables.py KIND N M SEED FOLDER      writes FOLDER/producao.txt, vpl.txt and plano.lp
                                           and prints the production target for --meta

KIND is realistic (each mine on the example's scale, the target 90 N / 7) or one of the hard
families (the target 90): exact90 (whole productions 6-12 and NPVs 0-9: very many plans total
exactly 90), tradeoff (NPV about 2.9 times production, near the excess price), magnitudes (NPVs
up to 1e9), proportional (NPV twice the production). The LP file states the problem for a MIP
solver: x_i_k binary, one option a mine, production - target = over - under, maximise
NPV - 3 under - 15 over.
"""
import os
import random
import sys


def realistic(r, n, m):
    production, npv = [], []
    mean_step = 1.4 * 90 / 7 / (m - 1)
    for _ in range(n):
        total, p = 0.0, [0.0]
        for _ in range(1, m):
            total += mean_step * (0.5 + r.random())
            p.append(round(10 * total) / 10)
        top = p[-1]
        peak_at = top * (0.6 + 0.5 * r.random())
        peak = 8.0 + 19.0 * r.random()
        start = -(2.0 + 7.0 * r.random())
        c = (peak - start) / (peak_at * peak_at)
        production.append(p)
        npv.append([round(100 * (start + 2 * c * peak_at * x - c * x * x)) / 100 for x in p])
    return production, npv, round(90 * n / 7)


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
                sys.exit('unknown kind ' + kind)
            p.append(x)
            v.append(y)
        production.append(p)
        npv.append(v)
    return production, npv, 90


def write_lp(path, production, npv, target):
    n, m = len(production), len(production[0])
    cells = [(i, k) for i in range(n) for k in range(m)]
    lines = ['Maximize',
             ' obj: ' + ' + '.join('%r x_%d_%d' % (npv[i][k], i, k) for i, k in cells) +
             ' - 3 under - 15 over',
             'Subject To']
    for i in range(n):
        lines.append(' one_%d: ' % i + ' + '.join('x_%d_%d' % (i, k) for k in range(m)) + ' = 1')
    lines.append(' target: ' + ' + '.join('%r x_%d_%d' % (production[i][k], i, k)
                                          for i, k in cells) + ' - over + under = %r' % target)
    lines += ['Bounds', ' under >= 0', ' over >= 0', 'Binary']
    lines += [' x_%d_%d' % cell for cell in cells]
    lines.append('End')
    with open(path, 'w') as f:
        f.write('\n'.join(lines) + '\n')


def main():
    kind, n, m, seed, folder = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), sys.argv[5]
    r = random.Random(seed)
    if kind == 'realistic':
        production, npv, target = realistic(r, n, m)
    else:
        production, npv, target = hard(kind, r, n, m)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, 'producao.txt'), 'w') as f:
        f.write(''.join(' '.join('%g' % x for x in row) + '\n' for row in production))
    with open(os.path.join(folder, 'vpl.txt'), 'w') as f:
        f.write(''.join(' '.join('%.10g' % x for x in row) + '\n' for row in npv))
    write_lp(os.path.join(folder, 'plano.lp'), production, npv, target)
    print(target)


main()
