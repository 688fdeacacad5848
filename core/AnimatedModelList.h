#pragma once

class AnimatedModel;

// A window made of several animated models exposes them through this interface. Windows are
// never deleted through it, hence no virtual destructor.
class AnimatedModelList
{
public:
    virtual AnimatedModel* modelAt(int index) = 0;
    virtual int modelCount() = 0;

protected:
    ~AnimatedModelList() = default;
};
