# libpng for the Windows build: Debian packages libpng for Linux only, so the Windows build compiles
# the same library from Debian's source package (scripts/install-deps unpacks it) against MinGW's
# zlib. Defines the target spw_libpng.
set(SPW_LIBPNG_SOURCE /usr/local/src/spinwright/libpng CACHE PATH
    "The unpacked libpng source package (scripts/install-deps puts it there)")
if(NOT EXISTS ${SPW_LIBPNG_SOURCE}/png.h)
  message(FATAL_ERROR "No libpng source in ${SPW_LIBPNG_SOURCE}: run scripts/install-deps")
endif()
find_package(ZLIB REQUIRED)
enable_language(C)

# The library's configuration as its own build files make it without options.
set(spw_libpng_config ${CMAKE_BINARY_DIR}/libpng)
configure_file(${SPW_LIBPNG_SOURCE}/scripts/pnglibconf.h.prebuilt
               ${spw_libpng_config}/pnglibconf.h COPYONLY)
set(spw_libpng_sources png.c pngerror.c pngget.c pngmem.c pngpread.c pngread.c pngrio.c
    pngrtran.c pngrutil.c pngset.c pngtrans.c pngwio.c pngwrite.c pngwtran.c pngwutil.c)
list(TRANSFORM spw_libpng_sources PREPEND ${SPW_LIBPNG_SOURCE}/)
add_library(spw_libpng STATIC ${spw_libpng_sources})
target_include_directories(spw_libpng SYSTEM PUBLIC ${SPW_LIBPNG_SOURCE} ${spw_libpng_config})
# Someone else's code: its warnings are not ours to fix.
set_property(TARGET spw_libpng PROPERTY COMPILE_OPTIONS -w)
target_link_libraries(spw_libpng PUBLIC ZLIB::ZLIB)
