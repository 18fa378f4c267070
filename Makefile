# Set-up, build, tests and the bundled example on a Debian machine.
BUILD := build
SAN_BUILD := build-san
JOBS := $(shell nproc 2>/dev/null || echo 2)
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: deps build test sanitize fuzz san-build example clean

# Debian packages the build, the talvero command and the tests need.
PAQUETES := cmake g++ make libgtest-dev libcsv-dev libcli11-dev chromium tmux
# The exported tables are checked as pandas and R read them.
PAQUETES += python3-pandas r-base-core
# The R and Python packages: Rcpp, testthat and roxygen2 (the man pages);
# pybind11, pytest and a virtual environment for pip; pkg-config finds the library.
PAQUETES += r-base-dev r-cran-rcpp r-cran-testthat r-cran-roxygen2 pkg-config
PAQUETES += python3-dev python3-pybind11 pybind11-dev python3-pytest python3-setuptools python3-pip python3-venv
# npm for the chart libraries of talvero informe, unless one is installed already.
PAQUETES += $(if $(shell command -v npm),,nodejs npm)
# The npm packages (versions pinned in its package-lock.json).
NPM_DIR := informe/web

# The package system's locks. A fresh machine often installs its updates at
# boot: apt-get waits for the dpkg lock (its lock timeout), and before each
# step this waits for all of them (apt-get update does not), saying so.
APT_CERROJOS := /var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock
APT_ESPERA := 600
APT := $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=$(APT_ESPERA)

deps:
	@faltan=$$(for p in $(PAQUETES); do \
	    dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; \
	  done); \
	ocupado() { $(SUDO) lslocks -n -o PATH 2>/dev/null | grep -qxF $(APT_CERROJOS:%=-e %); }; \
	esperar() { \
	  ocupado || return 0; \
	  echo "Waiting (at most $(APT_ESPERA) s) for another package installation to release its lock ..."; \
	  for i in $$(seq $(APT_ESPERA)); do ocupado || return 0; sleep 1; done; \
	}; \
	if [ -n "$$faltan" ]; then \
	  echo "Installing" $$faltan "..."; \
	  esperar && $(APT) update && esperar && $(APT) install -y $$faltan; \
	fi
	@if [ ! -f $(NPM_DIR)/node_modules/.package-lock.json ] || \
	    [ $(NPM_DIR)/package-lock.json -nt $(NPM_DIR)/node_modules/.package-lock.json ]; then \
	  echo "Installing the npm packages of $(NPM_DIR) ..."; \
	  cd $(NPM_DIR) && npm ci --no-audit --no-fund; \
	fi

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The whole tree with the address and undefined-behaviour sanitizers and
# warnings as errors, and every test run on it.
sanitize: san-build
	cd $(SAN_BUILD) && ctest --output-on-failure -j $(JOBS)

# The mutation fuzzer on the sanitizer build for FUZZ_SECONDS seconds.
FUZZ_SECONDS := 60
fuzz: san-build
	python3 fuzz/fuzz.py $(SAN_BUILD) --segundos $(FUZZ_SECONDS)

# Optimised a little (-O1) with line tables only: it builds faster than
# -O2 -g and the reports still name the source lines.
san-build: deps
	cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
	  -DTALVERO_SANITIZE=ON -DTALVERO_WERROR=ON
	cmake --build $(SAN_BUILD) -j $(JOBS)

example: build
	./examples/run.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(SAN_BUILD)
