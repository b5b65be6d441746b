# make build   tovrin.exe (32-bit, static) in build/win32/bin
# make test    everything the tests need, then the native and the Windows tests
# make run     build, then start tovrin.exe under Wine
# make fuzz    a minute of fuzzing for each target in fuzz/ (make test runs a short round)
# make bench   figures of the running tovrin.exe under Wine, one table (README: Performance)
# make dist    build/dist/tovrin-<version>-win32.zip and SHA256SUMS beside it
SHELL := /bin/bash
.ONESHELL:
.SHELLFLAGS := -euo pipefail -c
.PHONY: setup build test fuzz run native-test win-test check-exe screenshot clean bench dist

JOBS ?= $(shell nproc)
EMULATION_REASON = $(if $(filter 1,$(TOVRIN_EMULATE_I386)),asked for with TOVRIN_EMULATE_I386=1,this kernel runs no 32-bit code)
MAKEFLAGS += --no-print-directory

setup:
	@bash scripts/setup.sh

build: setup
	@cmake --preset win32 >/dev/null
	cmake --build --preset win32 -j $(JOBS) --target tovrin

check-exe: build
	@bash scripts/check-exe.sh build/win32/bin/tovrin.exe

dist: check-exe
	@bash scripts/dist.sh

native-test: setup
	@cmake --preset native >/dev/null
	cmake --build --preset native -j $(JOBS)
	ctest --preset native

# The Windows tests run twice: on the 32-bit build, tovrin.exe as users get it, under
# 32-bit Wine (emulated by qemu-i386 where the kernel runs no 32-bit code), and on the
# 64-bit build of the same sources under wine64, at native speed. Both must pass.
win-test: setup
	@for preset in win32 win64; do cmake --preset $$preset >/dev/null; cmake --build --preset $$preset -j $(JOBS); done
	how=natively; scripts/wine-loader.sh --emulated && how="emulated by qemu-i386 ($(EMULATION_REASON))"
	echo "Windows tests, 32-bit build (the shipped tovrin.exe) under 32-bit Wine, $$how"
	TOVRIN_OWN_XVFB=1 scripts/with-wine.sh ctest --preset win32
	echo "Windows tests, 64-bit build of the same sources under wine64"
	TOVRIN_OWN_XVFB=1 scripts/with-wine.sh ctest --preset win64

test: native-test win-test check-exe
	@bash scripts/fuzz.sh 10

# Figures, not tests. Timings are of the 64-bit build under wine64, measured while it
# runs beside a program that only registers the same hotkey; emulation would distort
# them. The 32-bit tovrin.exe, as users get it, gives its memory, resource counts and
# size, under 32-bit Wine (emulated where the kernel runs no 32-bit code). Figure 1b counts
# requests to Wine's server in its trace, which is taken for a short run of its own, not
# during the timings. The builds' output goes to a log unless they fail.
bench: setup
	@log=build/bench-build.log
	mkdir -p build
	{ for preset in win32 win64; do cmake --preset $$preset && cmake --build --preset $$preset -j $(JOBS) --target tovrin_bench || exit 1; done; } >$$log 2>&1 ||
	  { cat $$log; exit 1; }
	echo "machine: $$(nproc) x$$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2), $$(/usr/lib/wine/wine64 --version)," \
	  "load average $$(cut -d' ' -f1-3 /proc/loadavg)"
	TOVRIN_OWN_XVFB=1 scripts/with-wine.sh /usr/lib/wine/wine64 build/win64/bin/tovrin_bench.exe \
	  "Z:$(CURDIR)/build/win32/bin/tovrin.exe"
	echo
	echo "Figure 1b, requests to Wine's server a press costs, counted in its trace in a run of their own:"
	bash scripts/bench-requests.sh 3
	echo
	how=natively; scripts/wine-loader.sh --emulated && how="emulated by qemu-i386"
	echo "The 32-bit build under 32-bit Wine, $$how:"
	TOVRIN_OWN_XVFB=1 scripts/with-wine.sh /usr/lib/wine/wine build/win32/bin/tovrin_bench.exe --resources

fuzz: setup
	@bash scripts/fuzz.sh 60

run: setup
	@bash scripts/run.sh

screenshot: setup
	@bash scripts/screenshot.sh docs/main-window.png

clean:
	@rm -rf build
