# The engine's third-party libraries for WebAssembly, built from Debian's source packages by
# tools/wasm-libs (once, into a cache), as the imported targets the desktop build finds.
# Asked at every configure, and a change to the script configures again: a new set of
# libraries has a new prefix, which a build folder made before it must follow.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/wasm-libs)
execute_process(
  COMMAND ${PROJECT_SOURCE_DIR}/tools/wasm-libs
  OUTPUT_VARIABLE prefix OUTPUT_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "tools/wasm-libs could not build the WebAssembly libraries")
endif()
set(MOONBLOOM_WASM_LIBS ${prefix} CACHE PATH "Prefix of the WebAssembly libraries" FORCE)

function(moonbloom_wasm_library target file)
  if(NOT TARGET ${target})
    add_library(${target} STATIC IMPORTED GLOBAL)
    set_target_properties(${target} PROPERTIES
      IMPORTED_LOCATION ${MOONBLOOM_WASM_LIBS}/lib/${file}
      INTERFACE_INCLUDE_DIRECTORIES ${MOONBLOOM_WASM_LIBS}/include)
  endif()
endfunction()

moonbloom_wasm_library(ZLIB::ZLIB libz.a)
moonbloom_wasm_library(PkgConfig::SPNG libspng.a)
moonbloom_wasm_library(PkgConfig::LIBDEFLATE libdeflate.a)
moonbloom_wasm_library(Freetype::Freetype libfreetype.a)
moonbloom_wasm_library(PkgConfig::HARFBUZZ libharfbuzz.a)
moonbloom_wasm_library(pugixml::pugixml libpugixml.a)
target_compile_definitions(PkgConfig::SPNG INTERFACE SPNG_STATIC)
target_compile_definitions(pugixml::pugixml INTERFACE PUGIXML_NO_EXCEPTIONS)
target_link_libraries(PkgConfig::SPNG INTERFACE ZLIB::ZLIB)
target_link_libraries(PkgConfig::HARFBUZZ INTERFACE Freetype::Freetype)
if(NOT TARGET nlohmann_json::nlohmann_json)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES ${MOONBLOOM_WASM_LIBS}/include)
endif()
