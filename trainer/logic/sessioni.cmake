# Session files and the print hand-off, added to the trainer's logic library.
target_sources(zel7_trainer_logic PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/sessione.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sessione.h
)
