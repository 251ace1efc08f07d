// Print, Excel and the call program live here.
#include "LedgerlensP.h"

void TZuBrowseForm::BitBtn2Click() {}

void TZuBrowseForm::BitBtn3Click() {}

void TZuBrowseForm::CallBridge(std::string_view) {}

void TZuBrowseForm::RunCallProgram() {}
