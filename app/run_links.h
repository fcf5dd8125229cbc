// The view's calls into the Run engine.
#pragma once

void QyLinkRunEngine();
