# The mini calculator: a plain core (the operations and the thirty functions) and the Qt
# routines that work on the window's operand and result fields.
add_library(dtf_minicalc_core STATIC ${CMAKE_CURRENT_SOURCE_DIR}/MiniCalcCore.cpp)
target_link_libraries(dtf_minicalc_core PUBLIC dtf_platform)

add_library(dtf_minicalc STATIC ${CMAKE_CURRENT_SOURCE_DIR}/MiniCalcPanel.cpp)
target_link_libraries(dtf_minicalc PUBLIC dtf_minicalc_core dtf_calc_qt dtf_numtext dtf_platform_qt Qt6::Widgets)

if(DTF_BUILD_TESTS)
  dtf_add_test(minicalc_tests QT SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tests/MiniCalcTest.cpp LIBS dtf_minicalc)
endif()
