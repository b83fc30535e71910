# The two commands of the README: `make play` and `make test`. Both install what is missing first.
# JOBS: jobs per build and test run (default: the cores this may use); the scripts the builds
# and tests call read it too. BROWSER_TEST=ON/OFF sets whether make test plays the browser build
# (unset: as configured before; on where Emscripten is installed).
JOBS ?= $(shell nproc)
export JOBS

.PHONY: play test setup release debug asan bench package clean web web-serve web-test

setup:
	@scripts/setup

release: setup
	@cmake --preset default -DASH_WERROR=$(if $(CI),ON,OFF) >/dev/null
	@cmake --build --preset default -j $(JOBS)

play: release
	./build/default/src/ashwalker

debug: setup
	@cmake --preset debug -DASH_WERROR=$(if $(CI),ON,OFF) $(if $(BROWSER_TEST),-DASH_BROWSER_TEST=$(BROWSER_TEST)) >/dev/null
	@cmake --build --preset debug -j $(JOBS)

test: debug
	ctest --preset debug -j $(JOBS) --output-on-failure

asan: setup
	@cmake --preset asan -DASH_WERROR=ON >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS) --output-on-failure

# The Debian package: build/default/ashwalker_<version>_<arch>.deb, held to Debian's rules (no
# lintian error or warning).
package: release
	@cmake --build --preset default --target package
	lintian -I --pedantic --fail-on error,warning build/default/ashwalker_*.deb

bench: release
	./build/default/bench/ash_bench

# The browser build (an extra: installs Emscripten, Chromium and the test's npm packages itself).
web:
	@scripts/web-build

web-serve: web
	node web/serve.mjs build/web/src

web-test: web
	node web/test/browser-test.mjs build/web/src

clean:
	rm -rf build
