# Real6 encoding and decoding for the fixture scripts (39 fraction bits,
# halves away from zero, below 2^-128 stored as 0).
import math
import struct


def codificar(x):
    if x == 0 or abs(x) < 2.0 ** -128:
        return bytes(6)
    m, e = math.frexp(abs(x))          # abs(x) = m * 2^e, 0.5 <= m < 1
    exp = e - 1
    escalado = (2 * m - 1) * 2 ** 39
    fr = math.floor(escalado)
    if escalado - fr >= 0.5:
        fr += 1
    if fr == 2 ** 39:
        fr = 0
        exp += 1
    b = bytearray(6)
    b[0] = exp + 129
    for i in range(4):
        b[1 + i] = (fr >> (8 * i)) & 0xFF
    b[5] = (fr >> 32) & 0x7F
    if x < 0:
        b[5] |= 0x80
    return bytes(b)


def decodificar(b):
    if b[0] == 0:
        return 0.0
    fr = b[1] | b[2] << 8 | b[3] << 16 | b[4] << 24 | (b[5] & 0x7F) << 32
    v = math.ldexp(1.0 + fr / 2 ** 39, b[0] - 129)
    return -v if b[5] & 0x80 else v


def r6(x):
    return decodificar(codificar(x))


def sigla(s):
    s = s.encode('cp437')[:15]
    return bytes([len(s)]) + s + bytes(15 - len(s))
