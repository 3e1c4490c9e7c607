# The two commands of the README: `make run` and `make test`.
BUILD      ?= build
GENERATOR  := $(shell command -v ninja >/dev/null 2>&1 && echo Ninja || echo "Unix Makefiles")
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
# Extra CMake options for a fresh build tree (.ci/run turns warnings into errors).
CMAKE_OPTIONS ?=
# What the programs need (make run, make install), and what the tests add
# (make test, make build; dialog, vim, less and mc are the peers benchmarks
# run beside the shell). Package names are Debian 12's.
PACKAGES      := cmake ninja-build g++ make pkg-config
TEST_PACKAGES := libgtest-dev libgmock-dev libbenchmark-dev libvterm-dev clang \
                 libclang-rt-14-dev dialog vim less mc
# Installed too when root; without them the build still works (big letters
# need the 8 x 8 console font of console-setup-linux, read at build time).
OPTIONAL_PACKAGES := console-setup-linux

# make run MENU=path/to/FILE.MNU starts the shell on that file instead of the demo.
MENU       ?=
# make install [PREFIX=/usr/local] [DESTDIR=/staging]
PREFIX     ?= /usr/local
DESTDIR    ?=

.PHONY: all deps test-deps configure configure-programs build programs test run install clean

all: build

# Installs what is missing when run as root; otherwise says what to install.
# $(1): the packages needed.
define install_missing
	@missing=""; optional=""; \
	for p in $(1); do \
	  dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	for p in $(OPTIONAL_PACKAGES); do \
	  dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || optional="$$optional $$p"; \
	done; \
	if [ -n "$$missing$$optional" ] && [ "$$(id -u)" = 0 ]; then \
	  echo "Installing:$$missing$$optional"; \
	  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing $$optional; \
	elif [ -n "$$missing" ]; then \
	  echo "Missing packages. Run: sudo apt-get install -y$$missing$$optional"; exit 1; \
	elif [ -n "$$optional" ]; then \
	  echo "Without$$optional the shell refuses big letters (sudo apt-get install -y$$optional)."; \
	fi
endef

deps:
	$(call install_missing,$(PACKAGES))

test-deps:
	$(call install_missing,$(PACKAGES) $(TEST_PACKAGES))

# A fresh tree for the programs leaves the tests out, so that configuring
# asks for no test package; make test turns them on in the same tree.
configure-programs: deps
	@test -f $(BUILD)/CMakeCache.txt || \
	  cmake -S . -B $(BUILD) -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVX_TESTS=OFF $(CMAKE_OPTIONS)

configure: test-deps
	@if [ ! -f $(BUILD)/CMakeCache.txt ]; then \
	  cmake -S . -B $(BUILD) -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVX_TESTS=ON $(CMAKE_OPTIONS); \
	elif ! grep -q '^VX_TESTS:BOOL=ON$$' $(BUILD)/CMakeCache.txt; then \
	  cmake -S . -B $(BUILD) -DVX_TESTS=ON; \
	fi

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) --timeout 300

# Only the programs and the catalogue: no test is built to run the shell.
programs: configure-programs
	cmake --build $(BUILD) -j $(JOBS) --target vx_programs

# The demo and the other examples run on a scratch copy under $(BUILD)/run;
# an author's MENU runs in its own directory.
run: programs
	@sh scripts/run-shell "$(BUILD)" "$(MENU)"

install: programs
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

clean:
	rm -rf $(BUILD) build-asan build-fuzz
