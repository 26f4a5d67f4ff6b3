#include "ModelCopier.h"

#include <new>

#include "CommandReader.h"
#include "HeldOutput.h"
#include "Interface.h"
#include "ORVInputFile.h"
#include "ReportError.h"

namespace orvo {

ModelCopier::ModelCopier(const ORVInputFile& deck) : deck_(deck) {}

std::unique_ptr<Interface> ModelCopier::Make(const Interface& model) const {
    // The model was set up from the same cards: a copy whose set-up fails
    // (its matrix not mapped, std::bad_alloc) fails for want of memory, and
    // leaves the sweep to the copies made.
    try {
        return ReadCopy(model);
    } catch (const std::bad_alloc&) {
    } catch (const FatalError&) {
    }
    return nullptr;
}

std::unique_ptr<Interface> ModelCopier::ReadCopy(const Interface& model) const {
    HeldOutput dropped;
    const HeldOutput::Hold hold(dropped);
    // No configuration file: the copy takes the model's settings, and the
    // file (a named pipe, say) is read once.
    auto copy = std::make_unique<Interface>(String(), 1);
    copy->StopAtRun(model.CardsNamed());
    bool ready = false;
    {
        CommandReader reader(new ORVInputFile(deck_.TextRead(), deck_.GetName()), copy.release());
        try {
            reader.Run();
        } catch (const Interface::CopyReady&) {
            ready = true;
        } catch (const FatalError&) {
        }
        copy.reset(reader.ReleaseModel());
    }
    if (!ready) return nullptr;
    copy->AdoptRunState(model);
    return copy;
}

}  // namespace orvo
