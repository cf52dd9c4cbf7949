#include "ui/controls/QLPOpaqueButton.h"
