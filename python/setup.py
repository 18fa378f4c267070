"""The Python package talvero, built with pybind11 against the talvero
library found by pkg-config: an installed talvero.pc, or the build tree's
talvero-uninstalled.pc when PKG_CONFIG_PATH names <build>/pkgconfig (or the
tree holding this package was built in ../build)."""
import os
import shlex
import subprocess

from pybind11.setup_helpers import Pybind11Extension
from setuptools import setup

aqui = os.path.dirname(os.path.abspath(__file__))
arbol = os.path.join(aqui, '..', 'build', 'pkgconfig')
entorno = dict(os.environ)
if os.path.isdir(arbol):
    entorno['PKG_CONFIG_PATH'] = os.pathsep.join(filter(None, [os.path.abspath(arbol), entorno.get('PKG_CONFIG_PATH')]))


def pkg_config(opcion):
    try:
        salida = subprocess.run(['pkg-config', opcion, 'talvero'], env=entorno, check=True,
                                capture_output=True, text=True).stdout
    except (OSError, subprocess.CalledProcessError):
        raise SystemExit('talvero: no se encuentra la biblioteca talvero (talvero.pc): compile el árbol '
                         '(make build) o ponga en PKG_CONFIG_PATH el directorio de talvero.pc')
    return shlex.split(salida)


cflags, libs = pkg_config('--cflags'), pkg_config('--libs')
modulo = Pybind11Extension(
    'talvero._talvero', ['src/modulo.cpp'], cxx_std=20,
    include_dirs=[f[2:] for f in cflags if f.startswith('-I')],
    extra_compile_args=[f for f in cflags if not f.startswith('-I')],
    library_dirs=[f[2:] for f in libs if f.startswith('-L')],
    libraries=[f[2:] for f in libs if f.startswith('-l')],
    extra_link_args=[f for f in libs if not f.startswith(('-L', '-l'))])

setup(
    name='talvero',
    version='1.0',
    description='Indices of election results on the C++ library of talvero',
    packages=['talvero'],
    ext_modules=[modulo],
    install_requires=['pandas', 'numpy'],
    python_requires='>=3.9',
    zip_safe=False,
)
