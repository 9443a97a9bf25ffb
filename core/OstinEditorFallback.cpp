// Stands in for the editor layer in builds without one: the effect then has no editor.
#include "core/OstinEditorFactory.h"

AEffEditor* createOstinEditor(Ostin*) { return nullptr; }
