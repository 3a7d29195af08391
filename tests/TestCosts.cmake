# Read by CTest after the tests are listed: each test of tests/test-costs.tsv
# (seconds, a tab, the name; written by scripts/test-costs) costs 1000 and a
# hundred a second, so the long ones start first, longest first, even in a
# clean build with no times of its own, and before any test not in the table
# (which keeps its own cost: a scenario's 1000). A name no longer listed is
# passed over.
file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/test-costs.tsv" mirage_costs)
foreach(mirage_line IN LISTS mirage_costs)
  string(FIND "${mirage_line}" "\t" mirage_tab)
  if(mirage_tab LESS 1)
    continue()
  endif()
  string(SUBSTRING "${mirage_line}" 0 ${mirage_tab} mirage_seconds)
  math(EXPR mirage_from "${mirage_tab} + 1")
  string(SUBSTRING "${mirage_line}" ${mirage_from} -1 mirage_name)
  string(REPLACE "." "" mirage_tenths "${mirage_seconds}") # one decimal always
  math(EXPR mirage_cost "1000 + ${mirage_tenths} * 10")
  set_tests_properties("${mirage_name}" PROPERTIES COST ${mirage_cost})
endforeach()
