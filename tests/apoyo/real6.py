# The 6-byte real for the fixture scripts: exponent byte, 39 fraction bits,
# sign in the top bit; halves away from zero, below 2^-128 stored as 0.
# Encoding is exact for ints, floats and Fractions.
from fractions import Fraction


def codificar(x):
    a = abs(Fraction(x))
    if a < Fraction(1, 2 ** 128):
        return bytes(6)
    e = a.numerator.bit_length() - a.denominator.bit_length()
    while a >= 2 * Fraction(2) ** e:
        e += 1
    while a < Fraction(2) ** e:
        e -= 1
    esc = (a / Fraction(2) ** e - 1) * 2 ** 39  # 0 <= esc < 2^39
    fr = esc.numerator // esc.denominator
    if esc - fr >= Fraction(1, 2):
        fr += 1
    if fr == 2 ** 39:
        fr, e = 0, e + 1
    assert 0 < e + 129 <= 255, x
    b = bytearray(6)
    b[0] = e + 129
    for i in range(4):
        b[1 + i] = (fr >> (8 * i)) & 0xFF
    b[5] = (fr >> 32) & 0x7F
    if x < 0:
        b[5] |= 0x80
    return bytes(b)


def valor(b):
    """The exact value of 6 bytes, as a Fraction."""
    if b[0] == 0:
        return Fraction(0)
    fr = b[1] | b[2] << 8 | b[3] << 16 | b[4] << 24 | (b[5] & 0x7F) << 32
    v = (1 + Fraction(fr, 2 ** 39)) * Fraction(2) ** (b[0] - 129)
    return -v if b[5] & 0x80 else v


def decodificar(b):
    """The value of 6 bytes as a float (exact: 40 significant bits)."""
    return float(valor(b))


def r6(x):
    return decodificar(codificar(x))


def R6(x):
    return valor(codificar(x))


def sigla(s):
    s = s.encode('cp437')[:15]
    return bytes([len(s)]) + s + bytes(15 - len(s))


assert codificar(100) == bytes.fromhex('870000000048')
assert codificar(Fraction(1, 4)) == bytes.fromhex('7f0000000000')
assert codificar(-1) == bytes.fromhex('810000000080')
