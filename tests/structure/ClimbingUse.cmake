# The real floors with one use that goes up a floor: the floor check must refuse it.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/Floors.cmake)
list(APPEND QUEL_FLOOR_USES_printing masters)
