#pragma once
// An object whose work runs on a worker thread, with hooks for the thread's start and end.

#include "KXFramework/ObjectBase/RCPtr.h"

namespace KX {

class LThreadWorker : public virtual LRefCountedObject {
public:
    // The work item's parameter may be null; the result is kept by the threader.
    virtual int Run(const RCPtr<LRefCountedObject>& parameter) = 0;
    // Called once on the worker thread before the first Run.
    virtual void OnThreadStart() {}
    // Called once on the worker thread after the last Run.
    virtual void OnThreadEnd() {}

protected:
    ~LThreadWorker() override = default;
};

} // namespace KX
