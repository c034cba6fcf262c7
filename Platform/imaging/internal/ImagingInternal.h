#pragma once

// Every header of this folder includes this one first. The folder holds the
// imaging library's own steps (recipe nodes, sampling, the image library's
// loaders and kernels); only the library itself is built with the definition
// below, so another target that reaches for them fails to compile instead of
// depending on the image library by accident.
#ifndef PLATFORM_IMAGING_INTERNAL
#error "Platform/imaging/internal is private to the imaging library; use its public headers"
#endif
