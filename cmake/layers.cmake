# The layers of the source tree: the one table of what may include what. The build reads it (each
# library is compiled seeing only what its layer may include, cmake/layer_views.cmake) and so does
# the check in the test suite (tests/layers/check_layers.cmake).
#
# A layer holds the files under its PATHS: a folder ends in a slash, anything else is a file name
# without its extension; where several layers' paths hold a file, the longest path decides. A
# file may include its own layer and the layers it USES, and of another layer only what that
# layer EXPOSES (every header it holds, when it lists none). tests/, bench/ and fuzz/ are no
# layer: they may include anything, programs/ only excepted for the tests of its parsers. The
# headers that an exposed header includes from its own layer are in the other layers' views, for
# it to compile, but only the exposed ones may be named by another layer's file.

# Console and operating system: what reached standard output, quoted text, the console's owner,
# Ctrl-C, the processors the process may use.
lavra_layer(platform PATHS platform/)
# Selection and matrix storage and the table reader with all that belongs to reading a table.
lavra_layer(data PATHS data/ USES platform)
# The driver's random source, a library of its own below search/, so that the annealing draws
# from it without reaching the driver.
lavra_layer(random PATHS driver/random_source driver/draw_remainder driver/vector_width)
# The objective, which the exact search and the views value plans with, apart from the annealing,
# and the multiplier of the least Lagrangian bound at a target, which the exact search's bounds and
# the curve's both take.
lavra_layer(objective PATHS search/objective search/least_bound_lambda USES data)
lavra_layer(search PATHS search/ USES data random objective
            EXPOSES search/probe_initial_temperature.h search/acceptance_thresholds.h
                    search/anneal.h search/fast_anneal.h search/local_search.h)
# lavra's run: its parameters, its sequence, its report and the two entry points.
lavra_layer(driver PATHS driver/ USES platform data random objective search)
# The exact search, behind one header for the problem, the search, its bounds, its request and
# summary and its limits (exact/exact_search.h, which includes the files of those concepts), and
# the headers of what its answers are made of; its internals (the tree walk, the threads, the
# bounds of exact/bounds/) stay behind them.
lavra_layer(exact PATHS exact/ USES platform data objective
            EXPOSES exact/exact_search.h exact/optimum.h exact/plan_count.h
                    exact/best_plan_count.h exact/plan_constraints.h exact/gap.h
                    exact/plain_enumeration.h
                    exact/exact_arithmetic_search.h exact/exact_arithmetic_best.h
                    exact/exact_arithmetic_better.h exact/better_range.h)
# The trade-off between target and NPV: the curve and the targets' sensitivity.
lavra_layer(tradeoff PATHS tradeoff/ USES objective)
# lavra-exato's views: console reports, CSV, SVG, HTML.
lavra_layer(reports PATHS reports/ USES platform data objective exact tradeoff)
# Zip files, held in memory: the workbooks' container, read and written.
lavra_layer(archive PATHS archive/)
# lavra-exato's results as an .xlsx workbook: its cells, its XML parts and its sheets.
lavra_layer(workbook PATHS workbook/ USES platform data objective exact tradeoff reports archive)
# The planners' spreadsheets: the CSV reader, the workbooks' readers and the tables' exports.
lavra_layer(spreadsheet PATHS spreadsheet/ USES platform data archive)
# lavra-exato and lavra-tabelas: their command lines and commands. Nothing includes them.
lavra_layer(programs PATHS programs/
            USES platform data random objective search driver exact tradeoff reports workbook
                 spreadsheet)
# The page: lavra-exato compiled to WebAssembly, with its HTML, style and script; its one header
# fills a gap of emscripten's C++ library and includes nothing of the project.
lavra_layer(web PATHS web/)
