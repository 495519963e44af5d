# The test runner and its feedback dialog, added to the windows library.
target_sources(zel7_trainer_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/frmmain.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmmain.h
  ${CMAKE_CURRENT_LIST_DIR}/frmmessage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmmessage.h
  ${CMAKE_CURRENT_LIST_DIR}/runner_logic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/runner_logic.h
  ${CMAKE_CURRENT_LIST_DIR}/runner_widgets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/runner_widgets.h
)
