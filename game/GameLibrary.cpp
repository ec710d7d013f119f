// Keeps the game library non-empty while its folders fill up.
namespace vorlane {
int gameLibraryVersion() { return 1; }
}  // namespace vorlane
