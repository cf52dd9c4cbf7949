#pragma once

#include <QString>

// Makes the tools controller build the rotate, zoom, pan, measure, alignment, distribute,
// dropper and point-picking tools for their ids.
void RegisterEditingTools();

// A prompt or alert text of the tools, localised with its English text as the key.
QString EditingToolString(const char* text);
