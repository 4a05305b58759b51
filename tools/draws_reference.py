#!/usr/bin/env python3
"""Works out the game's seeded draws without the game: its own MT19937-64 and the range mapping of
docs/content.md ("Random draws"). The table in tests/engine/RandomTest.cpp came from here.

usage: tools/draws_reference.py SEED
"""
import struct
import sys

MASK = (1 << 64) - 1


class Mt19937_64:
    def __init__(self, seed):
        self.state = [seed & MASK]
        for i in range(1, 312):
            prev = self.state[-1]
            self.state.append((6364136223846793005 * (prev ^ (prev >> 62)) + i) & MASK)
        self.index = 312

    def next(self):
        if self.index >= 312:
            for k in range(312):
                x = (self.state[k] & 0xFFFFFFFF80000000) | (self.state[(k + 1) % 312] & 0x7FFFFFFF)
                shifted = x >> 1
                if x & 1:
                    shifted ^= 0xB5026F5AA96619E9
                self.state[k] = self.state[(k + 156) % 312] ^ shifted
            self.index = 0
        y = self.state[self.index]
        self.index += 1
        y ^= (y >> 29) & 0x5555555555555555
        y ^= (y << 17) & 0x71D67FFFEDA60000
        y ^= (y << 37) & 0xFFF7EEE000000000
        y ^= y >> 43
        return y & MASK


def int_in_range(engine, low, high_exclusive):
    if high_exclusive <= low:
        return low
    span = high_exclusive - low
    while True:
        x = engine.next()
        if x < (1 << 64) - (1 << 64) % span:
            return low + x % span


def float_in_range(engine, low, high):
    if high <= low:
        return low
    u = (engine.next() >> 11) / float((1 << 53) - 1)
    v = min(max(low + u * (high - low), low), high)
    return struct.unpack("f", struct.pack("f", v))[0]


def main():
    check = Mt19937_64(5489)
    for _ in range(9999):
        check.next()
    assert check.next() == 9981545732273789042, "not the standard's MT19937-64"

    seed = int(sys.argv[1])
    for low, high in [(1, 7), (0, 1000), (-(2**31), 2**31 - 1)]:
        engine = Mt19937_64(seed)
        print(f"range({low}, {high}):", [int_in_range(engine, low, high) for _ in range(8)])
    for low, high in [(-2.0, 3.0), (0.0, 1.0)]:
        engine = Mt19937_64(seed)
        print(f"range({low}f, {high}f):", [float.hex(float_in_range(engine, low, high)) for _ in range(4)])


if __name__ == "__main__":
    main()
