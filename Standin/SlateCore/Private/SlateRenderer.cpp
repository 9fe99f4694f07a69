// FSlateRenderer: the stand-in draws nothing, so there are no texture resources to reload.

#include "Rendering/SlateRenderer.h"

void FSlateRenderer::ReloadTextureResources()
{
}
