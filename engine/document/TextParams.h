#pragma once

// Text parameters live with the text code.
#include "engine/text/TextParams.h"
