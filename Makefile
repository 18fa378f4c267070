# Set-up, build, tests and the bundled example on a Debian machine.
BUILD := build
JOBS := $(shell nproc 2>/dev/null || echo 2)
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: deps build test example clean

deps:
	@if ! command -v cmake >/dev/null || ! command -v g++ >/dev/null || \
	    ! command -v make >/dev/null || [ ! -f /usr/include/gtest/gtest.h ]; then \
	  echo "Installing cmake, g++ and GoogleTest ..."; \
	  $(SUDO) apt-get update && \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y cmake g++ make libgtest-dev; \
	fi

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

example: build
	./examples/run.sh $(BUILD)

clean:
	rm -rf $(BUILD)
