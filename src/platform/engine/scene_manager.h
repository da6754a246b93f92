// Scenes by build index (content/scenes/build.json lists the files in index order).
// LoadScene takes effect at the end of the frame; LoadSceneAsync reads the file over a few
// frames, reports progress (0.9 = ready, held while allowSceneActivation is false) and
// activates at the end of a frame, after which progress is 1 and isDone is true.
#pragma once

#include <memory>
#include <string>

namespace eng {

class AsyncOperation {
  public:
    AsyncOperation();
    ~AsyncOperation();
    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;

    float progress() const { return progress_; }  // 0 to 1
    bool isDone() const { return isDone_; }
    bool allowSceneActivation = true;
    int sceneIndex() const { return index_; }

  private:
    friend class SceneLoader;
    struct Load;  // the file being read and parsed
    std::unique_ptr<Load> load_;
    int index_ = 0;
    int stage_ = 0;
    float progress_ = 0.0f;
    bool isDone_ = false;
};

class SceneManager {
  public:
    static void LoadScene(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    static int GetActiveSceneIndex();
    // True when the build list has at least `count` scenes. Otherwise reports a content error
    // naming the list ("0 start-up, 1 game" says what they are for), asks the application to
    // stop with exit code 2 and returns false.
    static bool RequireBuildScenes(int count, const std::string& purpose);
};

}  // namespace eng
