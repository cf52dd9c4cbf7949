# Quillon: the two commands a newcomer needs are `make run` and `make test`.
JOBS ?= $(shell nproc)

.PHONY: all deps run build install test bench fuzz clean

PREFIX ?= /usr/local

all: build

deps:
	@scripts/install-deps.sh

build: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

install: build
	cmake --install build/release --prefix $(PREFIX)

run: build
	./build/release/bin/quillon $(ARGS)

test: deps
	cmake --preset test
	cmake --build --preset test -j $(JOBS)
	QT_QPA_PLATFORM=offscreen ctest --preset test -j $(JOBS)

bench: deps
	cmake --preset bench
	cmake --build --preset bench -j $(JOBS)
	@for b in build/bench/bench/bench_*; do echo "== $$b"; $$b; done

fuzz:
	@scripts/install-deps.sh --fuzz
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)

clean:
	rm -rf build
