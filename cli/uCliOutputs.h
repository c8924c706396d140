// The outputs brenvik-cli writes: the standard table with the drawings' pictures and the
// report's PDF pages bound to what this build has (the metafile always, Qt's kinds through the
// pictures module).
#pragma once

#include "cli/uCliPictures.h"
#include "export/uOutputs.h"

#include <memory>
#include <ostream>

namespace brenvik {

// Opens the pictures module the first time a picture needs Qt, and keeps it open for the run.
class TCliPictures {
  public:
    const TPictureSession& Session(bool NeedQt);

  private:
    std::unique_ptr<TPictureSession> session_;
    bool qt_ = false;
};

// The table with its pictures written through Pictures; a picture made narrower than asked is
// said on Warnings. Both must outlive the table.
TOutputs CliOutputs(TCliPictures& Pictures, std::ostream& Warnings);

} // namespace brenvik
