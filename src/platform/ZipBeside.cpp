#include "platform/ZipBeside.h"

#include "platform/FileWork.h"

namespace platform {

struct ZipBeside::Shared {
    Shared(std::filesystem::path zip, std::filesystem::path target, ZipLimits limits,
           std::function<bool(const std::string&)> allowName)
        : x(std::move(zip), std::move(target), limits, std::move(allowName)) {}
    ZipExtraction x;
    // Written by the worker's step, read by the game once the step is delivered.
    bool stepMore = true;
    double stepProgress = 0;
    // The game's side.
    bool more = true, onItsWay = false;
    double progress = 0;
};

ZipBeside::ZipBeside(std::filesystem::path zip, std::filesystem::path target, ZipLimits limits,
                     std::function<bool(const std::string&)> allowName)
    : s_(std::make_shared<Shared>(std::move(zip), std::move(target), limits, std::move(allowName))) {}

ZipBeside::~ZipBeside() = default;

bool ZipBeside::poll(const ZipStep& budget) {
    if (s_->onItsWay) return true;
    if (!s_->more) return false;
    s_->onItsWay = true;
    std::shared_ptr<Shared> s = s_;
    fileWork().post(
        [s, budget] {
            // A step that throws (FileWork logs it) ends the extraction unfinished, so not ok.
            s->stepMore = false;
            s->stepMore = s->x.step(budget);
            s->stepProgress = s->x.progress();
        },
        [s] {
            s->more = s->stepMore;
            s->progress = s->stepProgress;
            s->onItsWay = false;
        });
    return s_->onItsWay || s_->more;
}

double ZipBeside::progress() const { return s_->progress; }

const ZipResult& ZipBeside::result() const { return s_->x.result(); }

} // namespace platform
