// FTextInspector is declared with FText.

#pragma once

#include "Internationalization/Text.h"
