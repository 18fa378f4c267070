# A table written for spreadsheets against the same table written exactly:
# every text cell (the columns nombre... and etiqueta) that a spreadsheet would take for a
# formula (its first character =, +, -, @, a tab or a carriage return) is
# that text after an apostrophe, quoted; every other text is the same; every
# number the same with the decimal mark. The exact table must hold the texts
# given as they are.
#   hoja_comprobar.py EXACTA.csv HOJA.csv SEP DECIMAL [TEXT ...]
import csv
import sys


def filas(fichero, sep):
    with open(fichero, encoding='utf-8', newline='') as f:
        return list(csv.reader(f, delimiter=sep))


def main():
    exacta, hoja, sep, decimal = sys.argv[1:5]
    textos = set(sys.argv[5:])
    e, h = filas(exacta, ','), filas(hoja, sep)
    crudo = open(hoja, encoding='utf-8').read()
    fallos = []
    if len(e) != len(h) or any(len(a) != len(b) for a, b in zip(e, h)):
        fallos.append('the two tables differ in shape')
    vistos = set()
    for i, (fe, fh) in enumerate(zip(e, h)):
        for columna, a, b in zip(e[0], fe, fh):
            vistos.add(a)
            if i > 0 and not (columna.startswith('nombre') or columna == 'etiqueta'):
                esperado = a.replace('.', decimal)
            elif a[:1] in ('=', '+', '-', '@', '\t', '\r'):
                esperado = "'" + a
                if '"' + esperado.replace('"', '""') + '"' not in crudo:
                    fallos.append(f'line {i + 1}: {esperado!r} is not quoted')
            else:
                esperado = a
            if b != esperado:
                fallos.append(f'line {i + 1}: {b!r}, expected {esperado!r}')
    for t in sorted(textos - vistos):
        fallos.append(f'{exacta} does not hold {t!r} as it is')
    for f in fallos[:20]:
        print(f)
    return 1 if fallos else 0


if __name__ == '__main__':
    sys.exit(main())
