#pragma once
// Holds a surface's device context from GetDC and gives it back with ReleaseDC once.

#include "media/surface.h"

class SurfaceDcHolder {
public:
    explicit SurfaceDcHolder(Surface& surface) : surface_(surface.Interface()) {
        if (surface_ && surface_->GetDC(&dc_) != DD_OK) dc_ = nullptr;
    }
    ~SurfaceDcHolder() { Give(); }
    SurfaceDcHolder(const SurfaceDcHolder&) = delete;
    SurfaceDcHolder& operator=(const SurfaceDcHolder&) = delete;

    HDC Dc() const { return dc_; }
    void Give() {
        if (dc_) surface_->ReleaseDC(dc_);
        dc_ = nullptr;
    }

private:
    IDirectDrawSurface7* surface_;
    HDC dc_ = nullptr;
};
