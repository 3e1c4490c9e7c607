# The two commands of the README: `make run` and `make test`.
BUILD      ?= build
GENERATOR  := $(shell command -v ninja >/dev/null 2>&1 && echo Ninja || echo "Unix Makefiles")
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
# Extra CMake options for a fresh build tree (.ci/run turns warnings into errors).
CMAKE_OPTIONS ?=
PACKAGES   := cmake ninja-build g++ make pkg-config libgtest-dev libgmock-dev \
              libbenchmark-dev libvterm-dev clang libclang-rt-14-dev dialog

.PHONY: all deps configure build test run clean

all: build

# Installs what is missing when run as root; otherwise says what to install.
deps:
	@missing=""; \
	for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing:$$missing"; \
	    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	  else \
	    echo "Missing packages. Run: sudo apt-get install -y$$missing"; exit 1; \
	  fi; \
	fi

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_OPTIONS)

configure: deps $(BUILD)/CMakeCache.txt

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) --timeout 300

# The shell writes files beside its menu: run it on a scratch copy.
run: build
	@rm -rf $(BUILD)/run && mkdir -p $(BUILD)/run && cp -R examples/. $(BUILD)/run/
	@if [ -x $(BUILD)/velkorix ]; then \
	  cd $(BUILD)/run && exec ../velkorix DEMO.MNU; \
	elif [ -x $(BUILD)/toolkit-demo ]; then \
	  echo "The shell itself is not built yet; starting the toolkit demonstration."; \
	  sleep 1; cd $(BUILD)/run && exec ../toolkit-demo; \
	else \
	  echo "The shell is not built yet: nothing to run. 'make test' runs what exists."; \
	fi

clean:
	rm -rf $(BUILD) build-asan build-fuzz
