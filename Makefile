# The two commands of the README: `make run` and `make test`.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CTEST_PARALLEL ?= $(JOBS)

.PHONY: all deps configure build program run test clean

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

# Everything: the programs, the tests, the benchmarks and the header checks.
build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# The programs and what they load at run time, nothing of the tests
# (target zapra_program, src/app/CMakeLists.txt).
program: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target zapra_program

run: program
	@$(BUILD_DIR)/bin/ZapraV10

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(CTEST_PARALLEL)

clean:
	rm -rf $(BUILD_DIR)

# A PNG of every picture of the graphic database in $(BUILD_DIR)/pictures,
# for a person to look at.
.PHONY: pictures
pictures: build
	@QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/bin/GraphicGallery $(BUILD_DIR)/bin $(BUILD_DIR)/pictures

# A PNG of a window holding every custom control in $(BUILD_DIR)/screenshots,
# for a person to look at.
.PHONY: screenshot-controls
screenshot-controls: configure
	@cmake --build $(BUILD_DIR) --target travik_screenshot
	@QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/bin/travik_screenshot $(BUILD_DIR)/screenshots

# Every window of the shell over fresh demo databases, one PNG each with its
# title drawn above, in $(BUILD_DIR)/screenshots/shell (titles.txt lists
# file, tab and title), for a person to look at: in the style of a new user,
# on a screen of 1366x768, with the File menu open in each style.
.PHONY: screenshot-shell
screenshot-shell: build
	@QT_QPA_PLATFORM=offscreen:configfile=$(CURDIR)/tests/shell/offscreen-1366x768.json \
	  $(BUILD_DIR)/bin/shell_screenshot $(BUILD_DIR)/screenshots/shell

# Demo supports (the record sets of tests/fixtures/supports) drawn with their
# dimensions, weld and elevation marks and position balloons (PNG and PDF) in
# $(BUILD_DIR)/supports, with contact-sheet.png of them all, for a person to
# look at.
.PHONY: supports
supports: configure
	@cmake --build $(BUILD_DIR) --target SupportGallery graphic_database
	@QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/bin/SupportGallery $(BUILD_DIR)/bin $(BUILD_DIR)/supports
	@# The supports the calculation wrote that do not draw right yet: drawn as
	@# far as they go, each failure reported (not an error here).
	@# 24 supports of the demo design grid (tests/calc tst_DesignGrid writes them).
	@QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/bin/SupportGallery $(BUILD_DIR)/bin $(BUILD_DIR)/supports/grid \
	  tests/fixtures/supports/grid
	-@if [ -d tests/fixtures/supports/calculated ]; then \
	  QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/bin/SupportGallery $(BUILD_DIR)/bin $(BUILD_DIR)/supports/calculated \
	    tests/fixtures/supports/calculated; fi

# The drawings that differed from their golden files in the last test run
# (expected, actual, and both laid over each other) on one page,
# $(BUILD_DIR)/golden-review/index.html.
.PHONY: golden-review
golden-review:
	@scripts/golden-review.sh $(BUILD_DIR)/golden-review

# The preset-position window of the calculation in millimetres and inches,
# in $(BUILD_DIR)/screenshots/calc, for a person to look at.
.PHONY: screenshot-calc
screenshot-calc: configure
	@cmake --build $(BUILD_DIR) --target calc_screenshot
	@QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/bin/calc_screenshot $(BUILD_DIR)/screenshots/calc

# The windows of the support input (value frames, pick lists, dialogs), one
# PNG each with titles.txt, in $(BUILD_DIR)/screenshots/input.
.PHONY: screenshot-input
screenshot-input: configure
	@cmake --build $(BUILD_DIR) --target input_screenshot
	@QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/bin/input_screenshot $(BUILD_DIR)/screenshots/input

# The import form ("Read support data") with a loaded ALIAS file, its pick
# list open, the import log and a narrowed range, one PNG each with
# titles.txt, in $(BUILD_DIR)/screenshots/import.
.PHONY: screenshot-import
screenshot-import: configure
	@cmake --build $(BUILD_DIR) --target import_screenshot
	@QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/bin/import_screenshot $(BUILD_DIR)/screenshots/import $(CURDIR)

# Draws the item pictures of the support input again into src/input/gui/bitmaps
# and the demo configuration pictures with their field positions into
# assets/catalogue/ABHGNR.csv (checked in; run after changing
# tools/bitmaps/DrawInputBitmaps.cpp).
.PHONY: input-bitmaps
input-bitmaps: configure
	@cmake --build $(BUILD_DIR) --target DrawInputBitmaps
	@QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/bin/DrawInputBitmaps src/input/gui/bitmaps
	@QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/bin/DrawInputBitmaps --configurations $(BUILD_DIR)/configuration-pictures
	@python3 tools/bitmaps/embed_configuration_pictures.py $(BUILD_DIR)/configuration-pictures assets/catalogue/ABHGNR.csv

# The export dialogs and the DXF settings editor page by page, as PNG files
# in $(BUILD_DIR)/screenshots/export.
.PHONY: screenshot-export
screenshot-export: configure
	@cmake --build $(BUILD_DIR) --target test_export
	@ZAPRA_SCREENSHOT_DIR=$(CURDIR)/$(BUILD_DIR)/screenshots/export QT_QPA_PLATFORM=offscreen \
	  $(BUILD_DIR)/bin/test_export --gtest_also_run_disabled_tests --gtest_filter='ExportScreenshots.*:DxfDrawing.DISABLED_RealLibraryPicture'

# The paint box of the drawing windows over demo supports, as PNG files.
.PHONY: screenshot-sheets
screenshot-sheets: configure
	@cmake --build $(BUILD_DIR) --target sheets_screenshot
	@QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/bin/sheets_screenshot $(BUILD_DIR)/screenshots/sheets

# The user's walk through the main window (test_shell's UserWalk): supports
# of every family designed and saved, then every command's window, as PNG
# files in build/screenshots/walk, on a screen of 1366x768 (where the walk
# also checks that every window fits with its texts whole).
.PHONY: screenshot-walk
screenshot-walk: configure
	@cmake --build $(BUILD_DIR) --target test_shell
	@QT_QPA_PLATFORM=offscreen:configfile=$(CURDIR)/tests/shell/offscreen-1366x768.json \
	  ZAPRA_SCREENSHOT_DIR=$(abspath $(BUILD_DIR))/screenshots/walk \
	  $(BUILD_DIR)/bin/test_shell --gtest_filter='UserWalk.*'

.PHONY: screenshot-drawing-windows
screenshot-drawing-windows: configure
	@cmake --build $(BUILD_DIR) --target drawing_windows_screenshot
	@QT_QPA_PLATFORM=offscreen ZAPRA_SCREENSHOT_DIR=$(abspath $(BUILD_DIR))/screenshots/drawing-windows \
	  $(BUILD_DIR)/bin/drawing_windows_screenshot

# Drawing sheets of demo supports as PDF pages and PNG images (metric and
# imperial), and the location-plan panel as PNG and DXF, in
# $(BUILD_DIR)/sheets, for a person to look at.
.PHONY: sheets
sheets: configure
	@cmake --build $(BUILD_DIR) --target sheet_gallery
	@QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/bin/sheet_gallery $(BUILD_DIR)/sheets

# The seeded mutation runs of the drawing library (demo record sets with
# every record field changed, annotations, damaged graphic databases) in a
# build with AddressSanitizer and UndefinedBehaviorSanitizer
# ($(BUILD_DIR)-asan), FUZZ_ROUNDS mutated supports long (the test suite
# runs 600). Any sanitizer report stops the run with its stack.
FUZZ_ROUNDS ?= 20000
FUZZ_SEED ?= 20261214
SANITIZE_FLAGS = -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer
.PHONY: fuzz-draw
fuzz-draw: deps
	@cmake -S . -B $(BUILD_DIR)-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_C_FLAGS="$(SANITIZE_FLAGS)" -DCMAKE_CXX_FLAGS="$(SANITIZE_FLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$(SANITIZE_FLAGS)" -DCMAKE_SHARED_LINKER_FLAGS="$(SANITIZE_FLAGS)" >/dev/null
	@cmake --build $(BUILD_DIR)-asan -j $(JOBS) --target test_draw
	@cd $(BUILD_DIR)-asan && ZAPRA_FUZZ_ROUNDS=$(FUZZ_ROUNDS) ZAPRA_FUZZ_SEED=$(FUZZ_SEED) QT_QPA_PLATFORM=offscreen \
	  ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  bin/test_draw --gtest_filter='*Fuzz*'
