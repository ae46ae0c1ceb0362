# zlib for the page's engine, compiled from its sources (LAVRA_ZLIB_SOURCE_DIR, the folder of
# zlib.h and inflate.c, as `apt-get source zlib` unpacks it): emscripten has no zlib of its own
# but one it would download, and the page's build makes no network request.
set(LAVRA_ZLIB_SOURCE_DIR "" CACHE PATH "zlib's sources, for the page's engine")
if(NOT EXISTS "${LAVRA_ZLIB_SOURCE_DIR}/inflate.c")
  message(FATAL_ERROR "the page's engine needs zlib's sources: LAVRA_ZLIB_SOURCE_DIR "
                      "(\"${LAVRA_ZLIB_SOURCE_DIR}\") holds no inflate.c")
endif()
enable_language(C)
# Inflating is all the reader asks of zlib.
add_library(lavra_zlib STATIC
            ${LAVRA_ZLIB_SOURCE_DIR}/adler32.c ${LAVRA_ZLIB_SOURCE_DIR}/crc32.c
            ${LAVRA_ZLIB_SOURCE_DIR}/inffast.c ${LAVRA_ZLIB_SOURCE_DIR}/inflate.c
            ${LAVRA_ZLIB_SOURCE_DIR}/inftrees.c ${LAVRA_ZLIB_SOURCE_DIR}/zutil.c)
target_include_directories(lavra_zlib SYSTEM PUBLIC ${LAVRA_ZLIB_SOURCE_DIR})
target_compile_options(lavra_zlib PRIVATE -w)
add_library(ZLIB::ZLIB ALIAS lavra_zlib)
