# The session and print windows' side and the statistics screen, added to
# the trainer's windows library.
target_sources(zel7_trainer_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/frmstatistiche.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmstatistiche.h
  ${CMAKE_CURRENT_LIST_DIR}/sessione_finestre.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sessione_ui.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sessione_ui.h
)
