#include "link/ParameterImage.h"

namespace orv {

struct ParameterImage::Storage {
    std::array<std::uint8_t, layout::mode::kSize> currentMode{};
    std::array<std::uint8_t, layout::mode::kSize> sentMode{};
    std::array<std::uint8_t, layout::sys::kSize> systemBlock{};
    std::array<std::uint8_t, layout::sys::kSize> sentSystem{};
    std::array<std::uint8_t, layout::kAllModesSize> allModes{};
    std::array<std::uint8_t, layout::password::kSize> passwordEntry{};
    std::array<std::uint8_t, layout::kLevelReplySize> levelReply{};
};

ParameterImage::ParameterImage() : storage_(std::make_unique<Storage>()) {}
ParameterImage::~ParameterImage() = default;

ByteArea ParameterImage::CurrentMode() const {
    return {storage_->currentMode.data(), storage_->currentMode.size()};
}
ByteArea ParameterImage::SentMode() const {
    return {storage_->sentMode.data(), storage_->sentMode.size()};
}
ByteArea ParameterImage::SystemBlock() const {
    return {storage_->systemBlock.data(), storage_->systemBlock.size()};
}
ByteArea ParameterImage::SentSystem() const {
    return {storage_->sentSystem.data(), storage_->sentSystem.size()};
}
ByteArea ParameterImage::AllModes() const {
    return {storage_->allModes.data(), storage_->allModes.size()};
}
ByteArea ParameterImage::StoredMode(int k) const {
    return AllModes().Sub(layout::StoredMode(static_cast<std::size_t>(k)), layout::mode::kSize);
}
ByteArea ParameterImage::PasswordEntry() const {
    return {storage_->passwordEntry.data(), storage_->passwordEntry.size()};
}
ByteArea ParameterImage::LevelReply() const {
    return {storage_->levelReply.data(), storage_->levelReply.size()};
}

}  // namespace orv
