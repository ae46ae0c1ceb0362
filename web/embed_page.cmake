# lavra.html from the page's template, the example tables, its style, its script and the engine with its worker's
# start: one file. The engine and the worker's start are held as text in a script element of a
# type the browser does not run; the page makes the worker from them through a Blob URL, which
# works under file:// where a worker from a file path does not.
file(READ ${SOURCE}/page.html page)
file(READ ${SOURCE}/page.css style)
file(READ ${SOURCE}/page.js script)
file(READ ${SOURCE}/engine_worker.js worker)
file(READ ${ENGINE} engine)
file(READ ${EXAMPLES}/producao.txt example_production)
file(READ ${EXAMPLES}/vpl.txt example_npv)
# A "</script" inside the embedded text would end its element early; "<\/script" reads the same
# to JavaScript.
string(REPLACE "</script" "<\\/script" engine "${engine}")
string(REPLACE "</script" "<\\/script" worker "${worker}")
string(REPLACE "</script" "<\\/script" script "${script}")
string(REPLACE "@LAVRA_STYLE@" "${style}" page "${page}")
string(REPLACE "@LAVRA_VERSION@" "${VERSION}" page "${page}")
string(REPLACE "@LAVRA_WORKER@" "${worker}\n${engine}" page "${page}")
string(REPLACE "@LAVRA_EXAMPLE_PRODUCTION@" "${example_production}" page "${page}")
string(REPLACE "@LAVRA_EXAMPLE_NPV@" "${example_npv}" page "${page}")
string(REPLACE "@LAVRA_SCRIPT@" "${script}" page "${page}")
file(WRITE ${OUTPUT} "${page}")
