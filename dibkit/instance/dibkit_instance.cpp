// The application object of the library, made when the library loads. It lives in a library of its
// own that the link line puts after the platform layer, so that the layer's own globals exist first.
#include "dibkit/dibkit_app.h"

namespace {

CDibkitApp theApp;

}  // namespace

CDibkitApp* DibkitGetApp() { return &theApp; }
