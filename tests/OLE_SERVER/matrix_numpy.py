#!/usr/bin/env python3
"""Reference results of the vector and matrix functions, computed with numpy.

Reads cases (one per line, numbers separated by blanks) and writes one line of
results per case. A case holds: a(4) b(4) A(16) B(16) p(4) dir(4) dist origin(4)
direction(4). A result line holds: cross(4) dot length angle normalize(4)
A@B(16) A@a(4) point_along(4) frame(16).
"""
import sys

import numpy as np


def vec(values):
    return np.array(values, dtype=np.float64)


def rot_z(angle):
    m = np.identity(4)
    m[0, 0] = np.cos(angle)
    m[0, 1] = -np.sin(angle)
    m[1, 0] = np.sin(angle)
    m[1, 1] = np.cos(angle)
    return m


def main(src, dst):
    out = []
    with open(src, encoding="ascii") as f:
        for line in f:
            n = [float(x) for x in line.split()]
            a, b = vec(n[0:4]), vec(n[4:8])
            ma, mb = vec(n[8:24]).reshape(4, 4), vec(n[24:40]).reshape(4, 4)
            p, d, dist = vec(n[40:44]), vec(n[44:48]), n[48]
            origin, direction = vec(n[49:53]), vec(n[53:57])

            cross = list(np.cross(a[:3], b[:3])) + [1.0]
            dot = float(np.dot(a[:3], b[:3]))
            length = float(np.linalg.norm(a[:3]))
            lengths = float(np.linalg.norm(a[:3])) * float(np.linalg.norm(b[:3]))
            angle = 0.0 if lengths == 0.0 else float(np.arccos(np.clip(dot / lengths, -1.0, 1.0)))
            norm_a = a.copy()
            if length != 0.0:
                norm_a[:3] = a[:3] / length
                norm_a[3] = 1.0
            product = ma @ mb
            applied = ma @ a
            dn = np.linalg.norm(d[:3])
            unit = d[:3] / dn if dn != 0.0 else d[:3]
            along = list(p[:3] + dist * unit) + [1.0]
            t = np.identity(4)
            t[0:3, 3] = -origin[:3]
            frame = rot_z(-np.arctan2(direction[1], direction[0])) @ t

            values = cross + [dot, length, angle] + list(norm_a) + list(product.flatten()) + list(applied) + along
            values += list(frame.flatten())
            out.append(" ".join(repr(float(v)) for v in values))
    with open(dst, "w", encoding="ascii") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
