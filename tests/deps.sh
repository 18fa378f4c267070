#!/usr/bin/env bash
# make deps while another package installation holds the package system's
# lock (a stand-in lock file, stand-in dpkg-query and apt-get): it says that
# it waits, runs apt-get only once the lock is free, and gives apt-get its
# lock timeout.
#   deps.sh SOURCE_DIR
set -u
raiz=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/bin" "$tmp/web/node_modules"
touch "$tmp/web/package-lock.json" && sleep 0.01 && touch "$tmp/web/node_modules/.package-lock.json"
cat >"$tmp/bin/dpkg-query" <<'EOF'
#!/bin/sh
echo 'unknown ok not-installed'
EOF
cat >"$tmp/bin/apt-get" <<EOF
#!/bin/sh
[ -e "$tmp/libre" ] || echo "antes de tiempo" >>"$tmp/apt.log"
echo "\$*" >>"$tmp/apt.log"
EOF
chmod +x "$tmp/bin/"*
python3 - "$tmp" <<'EOF' &
import fcntl, os, sys, time
with open(os.path.join(sys.argv[1], 'cerrojo'), 'w') as f:
    fcntl.lockf(f, fcntl.LOCK_EX)
    open(os.path.join(sys.argv[1], 'tomado'), 'w').close()
    time.sleep(2)
    open(os.path.join(sys.argv[1], 'libre'), 'w').close()
EOF
while [ ! -e "$tmp/tomado" ]; do sleep 0.05; done
salida=$(PATH="$tmp/bin:$PATH" make -s -C "$raiz" deps SUDO= PAQUETES=falta NPM_DIR="$tmp/web" \
  APT_CERROJOS="$tmp/cerrojo" 2>&1)
wait
fallos=0
esperado="Installing falta ...
Waiting (at most 600 s) for another package installation to release its lock ..."
[ "$salida" = "$esperado" ] || { echo "make deps said: $salida"; fallos=1; }
apt=$(cat "$tmp/apt.log" 2>/dev/null)
[ "$apt" = "-o DPkg::Lock::Timeout=600 update
-o DPkg::Lock::Timeout=600 install -y falta" ] || { echo "apt-get ran: $apt"; fallos=1; }
exit $fallos
