# The layer rule's own tests: each file of tests/layers/ is compiled (syntax only) with the
# include path of the library it stands for; a refused include must fail with the rule's
# message, and the faces must compile with the very same flags.
function(tarvex_layer_test NAME TARGET SOURCE)
  set(dirs "$<TARGET_PROPERTY:${TARGET},INCLUDE_DIRECTORIES>;$<TARGET_PROPERTY:tarvex_engine,INTERFACE_INCLUDE_DIRECTORIES>")
  add_test(NAME layer_rule_${NAME}
           COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -fsyntax-only "-I$<JOIN:${dirs},;-I>"
                   -isystem ${STB_INCLUDEDIR} ${CMAKE_SOURCE_DIR}/tests/layers/${SOURCE}
           COMMAND_EXPAND_LISTS)
  set_tests_properties(layer_rule_${NAME} PROPERTIES LABELS unit ${ARGN})
endfunction()

foreach(refused game_includes_host_face game_includes_local_service game_includes_sdl)
  tarvex_layer_test(${refused} tarvex_game ${refused}.cpp PASS_REGULAR_EXPRESSION "layer rule: game code \\(tarvex_game\\)")
endforeach()
tarvex_layer_test(engine_includes_game tarvex_engine engine_includes_game.cpp
                  PASS_REGULAR_EXPRESSION "layer rule: the engine \\(tarvex_engine\\)")
tarvex_layer_test(game_includes_faces tarvex_game game_includes_faces.cpp)
