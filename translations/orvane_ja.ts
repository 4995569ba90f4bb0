<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
<context>
    <name>Catalogue</name>
    <message>
        <source>Orvane Encryptor Suite</source>
        <translation>Orvane Encryptor Suite</translation>
    </message>
    <message>
        <source>Encrypt</source>
        <translation>暗号化</translation>
    </message>
    <message>
        <source>Decrypt</source>
        <translation>復号</translation>
    </message>
    <message>
        <source>Generate Keys</source>
        <translation>鍵の生成</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>About</source>
        <translation>情報</translation>
    </message>
    <message>
        <source>Plugins</source>
        <translation>プラグイン</translation>
    </message>
    <message>
        <source>Input File/Folder:</source>
        <translation>入力ファイル/フォルダー：</translation>
    </message>
    <message>
        <source>Output Folder:</source>
        <translation>出力フォルダー：</translation>
    </message>
    <message>
        <source>Select output folder</source>
        <translation>出力フォルダーを選択</translation>
    </message>
    <message>
        <source>Encryption Algorithm:</source>
        <translation>暗号化アルゴリズム：</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>種類</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>パスワード：</translation>
    </message>
    <message>
        <source>Delete Original After Encrypt</source>
        <translation>暗号化後に元のファイルを削除</translation>
    </message>
    <message>
        <source>Encrypt File(s)</source>
        <translation>ファイルを暗号化</translation>
    </message>
    <message>
        <source>Decrypt File(s)</source>
        <translation>ファイルを復号</translation>
    </message>
    <message>
        <source>Decryption Algorithm:</source>
        <translation>復号アルゴリズム：</translation>
    </message>
    <message>
        <source>Algorithm for Key Generation:</source>
        <translation>鍵生成のアルゴリズム：</translation>
    </message>
    <message>
        <source>Generate Key(s)</source>
        <translation>鍵を生成</translation>
    </message>
    <message>
        <source>Copy Key(s) to Clipboard</source>
        <translation>鍵をクリップボードにコピー</translation>
    </message>
    <message>
        <source>Language:</source>
        <translation>言語：</translation>
    </message>
    <message>
        <source>Input Error</source>
        <translation>入力エラー</translation>
    </message>
    <message>
        <source>All fields must be filled.</source>
        <translation>すべての項目を入力してください。</translation>
    </message>
    <message>
        <source>{count} file(s) encrypted successfully!</source>
        <translation>{count} 個のファイルを暗号化しました。</translation>
    </message>
    <message>
        <source>{count} file(s) decrypted successfully!</source>
        <translation>{count} 個のファイルを復号しました。</translation>
    </message>
    <message>
        <source>Key Generation</source>
        <translation>鍵の生成</translation>
    </message>
    <message>
        <source>{algo_name} key(s) generated successfully!</source>
        <translation>{algo_name} の鍵を生成しました。</translation>
    </message>
    <message>
        <source>Key Generation Error</source>
        <translation>鍵生成エラー</translation>
    </message>
    <message>
        <source>Plugins Reloaded</source>
        <translation>プラグインを再読み込みしました</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>参照</translation>
    </message>
    <message>
        <source>Version: </source>
        <translation>バージョン：</translation>
    </message>
    <message>
        <source>Developed by: </source>
        <translation>開発者：</translation>
    </message>
    <message>
        <source>Select the file or folder to process. You can also drag and drop a file here.</source>
        <translation>処理するファイルまたはフォルダーを選択します。ここにファイルをドラッグ＆ドロップすることもできます。</translation>
    </message>
    <message>
        <source>Select the destination folder for the output files.</source>
        <translation>出力ファイルの保存先フォルダーを選択します。</translation>
    </message>
    <message>
        <source>Choose the encryption or decryption algorithm.</source>
        <translation>暗号化または復号のアルゴリズムを選択します。</translation>
    </message>
    <message>
        <source>Enter the password. Used to generate a secure encryption key.</source>
        <translation>パスワードを入力します。安全な暗号鍵の生成に使われます。</translation>
    </message>
    <message>
        <source>If checked, the original file will be deleted after a successful operation.</source>
        <translation>オンにすると、処理が成功した後に元のファイルを削除します。</translation>
    </message>
    <message>
        <source>Optional. If provided, the generated RSA private key will be encrypted with this password.</source>
        <translation>省略可。入力すると、生成した RSA 秘密鍵をこのパスワードで暗号化します。</translation>
    </message>
    <message>
        <source>Save the generated key(s) to a file.</source>
        <translation>生成した鍵をファイルに保存します。</translation>
    </message>
    <message>
        <source>Enable or disable encryption plugins. Changes are saved automatically.</source>
        <translation>暗号化プラグインを有効または無効にします。変更は自動的に保存されます。</translation>
    </message>
    <message>
        <source>Save Public Key...</source>
        <translation>公開鍵を保存...</translation>
    </message>
    <message>
        <source>Save Private Key...</source>
        <translation>秘密鍵を保存...</translation>
    </message>
    <message>
        <source>Key saved to {path}</source>
        <translation>鍵を {path} に保存しました</translation>
    </message>
    <message>
        <source>File Save Error</source>
        <translation>ファイル保存エラー</translation>
    </message>
    <message>
        <source>No key content to save.</source>
        <translation>保存する鍵がありません。</translation>
    </message>
    <message>
        <source>Copied to clipboard!</source>
        <translation>クリップボードにコピーしました</translation>
    </message>
    <message>
        <source>File selected: {path}</source>
        <translation>選択済み：{path}</translation>
    </message>
    <message>
        <source>Metadata found. Algorithm set to {algo}.</source>
        <translation>メタデータが見つかりました。アルゴリズムを {algo} に設定しました。</translation>
    </message>
    <message>
        <source>Could not read metadata: {e}</source>
        <translation>メタデータを読み込めません：{e}</translation>
    </message>
    <message>
        <source>Metadata file (.meta) not found. Manual configuration required.</source>
        <translation>メタデータファイル（.meta）が見つかりません。手動で設定してください。</translation>
    </message>
    <message>
        <source>Decryption failed: Invalid password or corrupted file.</source>
        <translation>復号に失敗しました：パスワードが違うか、ファイルが破損しています。</translation>
    </message>
    <message>
        <source>Processing: {filename}</source>
        <translation>処理中：{filename}</translation>
    </message>
    <message>
        <source>Waiting for operation...</source>
        <translation>処理を待っています...</translation>
    </message>
    <message>
        <source>Key Password (optional):</source>
        <translation>鍵のパスワード（省略可）：</translation>
    </message>
    <message>
        <source>What&apos;s New</source>
        <translation>新機能</translation>
    </message>
    <message>
        <source>What&apos;s New in Version {version}</source>
        <translation>バージョン {version} の新機能</translation>
    </message>
    <message>
        <source>&lt;h3&gt;Welcome to the new and improved Orvane Encryptor Suite!&lt;/h3&gt;
&lt;p&gt;This version brings a host of new features and improvements:&lt;/p&gt;
&lt;ul&gt;
    &lt;li&gt;&lt;b&gt;Modern UI Overhaul:&lt;/b&gt; A fresh, clean look with new colors, gradients, and styles for a better user experience.&lt;/li&gt;
    &lt;li&gt;&lt;b&gt;Drag &amp; Drop Support:&lt;/b&gt; You can now drag files directly onto the input fields to select them instantly.&lt;/li&gt;
    &lt;li&gt;&lt;b&gt;Automatic Metadata Files:&lt;/b&gt; Encryption settings (like algorithm, salt, etc.) are now saved automatically with your files, making decryption much easier.&lt;/li&gt;
    &lt;li&gt;&lt;b&gt;Enhanced Security:&lt;/b&gt; Generate password-protected RSA keys to keep your private keys secure.&lt;/li&gt;
    &lt;li&gt;&lt;b&gt;Plugin Management:&lt;/b&gt; Easily enable or disable encryption algorithms from the new &apos;Plugins&apos; tab.&lt;/li&gt;
    &lt;li&gt;&lt;b&gt;Command-Line Interface (CLI):&lt;/b&gt; Automate your encryption tasks by running the application from the command line.&lt;/li&gt;
    &lt;li&gt;&lt;b&gt;Key File Support for Encryption/Decryption:&lt;/b&gt; You can now use generated RSA public/private keys or symmetric keys directly from files for cryptographic operations.&lt;/li&gt;
    &lt;li&gt;&lt;b&gt;Improved Key Management:&lt;/b&gt; The Key Management tab now provides better tools to view, export, and delete your stored keys.&lt;/li&gt;
    &lt;li&gt;&lt;b&gt;Refined UI/CSS:&lt;/b&gt; The application&apos;s visual aesthetics have been further polished across all themes for a more modern and consistent look.&lt;/li&gt;
&lt;/ul&gt;
&lt;p&gt;Thank you for using the application!&lt;/p&gt;
</source>
        <translation>&lt;h3&gt;新しくなった Orvane Encryptor Suite へようこそ！&lt;/h3&gt;
&lt;p&gt;このバージョンでは多くの機能が追加・改善されました：&lt;/p&gt;
&lt;ul&gt;
    &lt;li&gt;&lt;b&gt;画面の一新：&lt;/b&gt;新しい色、グラデーション、スタイルで、すっきりとした見た目になりました。&lt;/li&gt;
    &lt;li&gt;&lt;b&gt;ドラッグ＆ドロップ：&lt;/b&gt;ファイルを入力欄に直接ドラッグすると、すぐに選択できます。&lt;/li&gt;
    &lt;li&gt;&lt;b&gt;メタデータファイルの自動保存：&lt;/b&gt;暗号化の設定（アルゴリズムやソルトなど）がファイルと一緒に自動で保存されるので、復号がずっと簡単になります。&lt;/li&gt;
    &lt;li&gt;&lt;b&gt;セキュリティの強化：&lt;/b&gt;パスワードで保護された RSA 鍵を生成して、秘密鍵を安全に保てます。&lt;/li&gt;
    &lt;li&gt;&lt;b&gt;プラグインの管理：&lt;/b&gt;新しい「プラグイン」ページで、暗号化アルゴリズムを簡単に有効・無効にできます。&lt;/li&gt;
    &lt;li&gt;&lt;b&gt;コマンドライン（CLI）：&lt;/b&gt;コマンドラインからプログラムを実行して、暗号化の作業を自動化できます。&lt;/li&gt;
    &lt;li&gt;&lt;b&gt;暗号化・復号に鍵ファイルを使用：&lt;/b&gt;生成した RSA の公開鍵・秘密鍵や共通鍵を、ファイルから直接使えるようになりました。&lt;/li&gt;
    &lt;li&gt;&lt;b&gt;鍵の管理の改善：&lt;/b&gt;「鍵の管理」ページで、保存した鍵の表示、エクスポート、削除がしやすくなりました。&lt;/li&gt;
    &lt;li&gt;&lt;b&gt;デザインの洗練：&lt;/b&gt;すべてのテーマで見た目がさらに磨かれ、より現代的で統一感のある外観になりました。&lt;/li&gt;
&lt;/ul&gt;
&lt;p&gt;ご利用いただきありがとうございます！&lt;/p&gt;
</translation>
    </message>
    <message>
        <source>Compression Algorithm:</source>
        <translation>圧縮方式：</translation>
    </message>
    <message>
        <source>Compression Level:</source>
        <translation>圧縮レベル：</translation>
    </message>
    <message>
        <source>No Compression</source>
        <translation>圧縮なし</translation>
    </message>
    <message>
        <source>Gzip</source>
        <translation>Gzip</translation>
    </message>
    <message>
        <source>Bzip2</source>
        <translation>Bzip2</translation>
    </message>
    <message>
        <source>LZMA</source>
        <translation>LZMA</translation>
    </message>
    <message>
        <source>Secure Shredding Passes (0 for none):</source>
        <translation>安全な上書き回数（0 で上書きしない）：</translation>
    </message>
    <message>
        <source>File Integrity Check (SHA-256)</source>
        <translation>整合性チェック（SHA-256）</translation>
    </message>
    <message>
        <source>Use format 2 (any file size, sealed metadata)</source>
        <translation>形式 2 を使う（サイズ無制限、メタデータを封印）</translation>
    </message>
    <message>
        <source>Filter by Level:</source>
        <translation>レベルで絞り込み：</translation>
    </message>
    <message>
        <source>Search Logs...</source>
        <translation>ログを検索...</translation>
    </message>
    <message>
        <source>Export Logs</source>
        <translation>ログをエクスポート</translation>
    </message>
    <message>
        <source>All Levels</source>
        <translation>すべてのレベル</translation>
    </message>
    <message>
        <source>INFO</source>
        <translation>情報</translation>
    </message>
    <message>
        <source>WARNING</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>ERROR</source>
        <translation>エラー</translation>
    </message>
    <message>
        <source>Logs exported to {path}</source>
        <translation>ログを {path} にエクスポートしました</translation>
    </message>
    <message>
        <source>Error exporting logs: {e}</source>
        <translation>ログのエクスポートでエラー：{e}</translation>
    </message>
    <message>
        <source>Key Management</source>
        <translation>鍵の管理</translation>
    </message>
    <message>
        <source>Managed Keys:</source>
        <translation>管理している鍵：</translation>
    </message>
    <message>
        <source>Key Name</source>
        <translation>鍵の名前</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>パス</translation>
    </message>
    <message>
        <source>Actions</source>
        <translation>操作</translation>
    </message>
    <message>
        <source>Export Key</source>
        <translation>鍵をエクスポート</translation>
    </message>
    <message>
        <source>Delete Key</source>
        <translation>鍵を削除</translation>
    </message>
    <message>
        <source>View Key</source>
        <translation>鍵を表示</translation>
    </message>
    <message>
        <source>Key &apos;{name}&apos; deleted.</source>
        <translation>鍵「{name}」を削除しました。</translation>
    </message>
    <message>
        <source>Key &apos;{name}&apos; exported to {path}</source>
        <translation>鍵「{name}」を {path} にエクスポートしました</translation>
    </message>
    <message>
        <source>Are you sure you want to delete key &apos;{name}&apos;? This action cannot be undone.</source>
        <translation>鍵「{name}」を削除しますか？この操作は元に戻せません。</translation>
    </message>
    <message>
        <source>View Key: {name}</source>
        <translation>鍵の表示：{name}</translation>
    </message>
    <message>
        <source>Error loading key: {e}</source>
        <translation>鍵の読み込みでエラー：{e}</translation>
    </message>
    <message>
        <source>Checksum mismatch for {filename}! File may be corrupted.</source>
        <translation>{filename} のチェックサムが一致しません。ファイルが破損している可能性があります。</translation>
    </message>
    <message>
        <source>Checksum verified for {filename}.</source>
        <translation>{filename} のチェックサムを確認しました。</translation>
    </message>
    <message>
        <source>Securely shredding original file...</source>
        <translation>元のファイルを安全に消去しています...</translation>
    </message>
    <message>
        <source>Original file securely shredded.</source>
        <translation>元のファイルを安全に消去しました。</translation>
    </message>
    <message>
        <source>Deleting original file...</source>
        <translation>元のファイルを削除しています...</translation>
    </message>
    <message>
        <source>Original file deleted.</source>
        <translation>元のファイルを削除しました。</translation>
    </message>
    <message>
        <source>Processing file {current_file_index}/{total_files}: {filename}</source>
        <translation>ファイル {current_file_index}/{total_files} を処理中：{filename}</translation>
    </message>
    <message>
        <source>Select Folder</source>
        <translation>フォルダーを選択</translation>
    </message>
    <message>
        <source>Operation cancelled by user.</source>
        <translation>ユーザーが処理をキャンセルしました。</translation>
    </message>
    <message>
        <source>Font Selection:</source>
        <translation>フォント：</translation>
    </message>
    <message>
        <source>Animation Speed:</source>
        <translation>アニメーションの速度：</translation>
    </message>
    <message>
        <source>Log File Settings</source>
        <translation>ログファイルの設定</translation>
    </message>
    <message>
        <source>Max Log Size (MB):</source>
        <translation>ログの最大サイズ（MB）：</translation>
    </message>
    <message>
        <source>Enable Log Rotation</source>
        <translation>ログのローテーションを有効にする</translation>
    </message>
    <message>
        <source>Default Output Folder:</source>
        <translation>既定の出力フォルダー：</translation>
    </message>
    <message>
        <source>Select Default Output Folder</source>
        <translation>既定の出力フォルダーを選択</translation>
    </message>
    <message>
        <source>Default Encryption Algorithm:</source>
        <translation>既定の暗号化アルゴリズム：</translation>
    </message>
    <message>
        <source>Confirm on Exit</source>
        <translation>終了時に確認する</translation>
    </message>
    <message>
        <source>Theme:</source>
        <translation>テーマ：</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>ライト</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>ダーク</translation>
    </message>
    <message>
        <source>Follow System</source>
        <translation>システムに合わせる</translation>
    </message>
    <message>
        <source>Save Symmetric Key...</source>
        <translation>共通鍵を保存...</translation>
    </message>
    <message>
        <source>Password Input Type:</source>
        <translation>入力方法：</translation>
    </message>
    <message>
        <source>Use Password</source>
        <translation>パスワードを使う</translation>
    </message>
    <message>
        <source>Use Key File</source>
        <translation>鍵ファイルを使う</translation>
    </message>
    <message>
        <source>Key File Path:</source>
        <translation>鍵ファイル：</translation>
    </message>
    <message>
        <source>Select Key File</source>
        <translation>鍵ファイルを選択</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Confirm Password:</source>
        <translation>パスワードの確認：</translation>
    </message>
    <message>
        <source>Passwords do not match.</source>
        <translation>パスワードが一致しません。</translation>
    </message>
    <message>
        <source>{count} file(s) could not be processed; see the log panel.</source>
        <translation>{count} 個のファイルを処理できませんでした。ログを確認してください。</translation>
    </message>
    <message>
        <source>The input path does not exist: &apos;{path}&apos;</source>
        <translation>入力パスが存在しません：「{path}」</translation>
    </message>
    <message>
        <source>Verify</source>
        <translation>検証</translation>
    </message>
    <message>
        <source>Check that the encrypted files open with this password or key file, writing nothing.</source>
        <translation>暗号化ファイルがこのパスワードまたは鍵ファイルで開けるかを、何も書き込まずに確認します。</translation>
    </message>
    <message>
        <source>{opened} pair(s) opened, {failed} did not.</source>
        <translation>{opened} 組を開けました。{failed} 組は開けませんでした。</translation>
    </message>
    <message>
        <source>Replaced the existing {name}.</source>
        <translation>既存の {name} を置き換えました。</translation>
    </message>
    <message>
        <source>{count} file(s) in the output folder will be replaced:</source>
        <translation>出力フォルダーの {count} 個のファイルが置き換えられます：</translation>
    </message>
    <message>
        <source>Use Recipients</source>
        <translation>受信者を使う</translation>
    </message>
    <message>
        <source>Recipients:</source>
        <translation>受信者：</translation>
    </message>
    <message>
        <source>Add Public Key...</source>
        <translation>公開鍵を追加...</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Select Public Key</source>
        <translation>公開鍵を選択</translation>
    </message>
</context>
<context>
    <name>CoreText</name>
    <message>
        <source>Password not provided for decryption.</source>
        <translation>復号用のパスワードが入力されていません。</translation>
    </message>
    <message>
        <source>Key file not provided or invalid for decryption.</source>
        <translation>復号用の鍵ファイルが指定されていないか、無効です。</translation>
    </message>
    <message>
        <source>Invalid key material type for decryption.</source>
        <translation>復号に使う鍵の種類が無効です。</translation>
    </message>
    <message>
        <source>Could not determine decryption key.</source>
        <translation>復号用の鍵を特定できませんでした。</translation>
    </message>
    <message>
        <source>A pair for recipients opens only with the private key of one of them.</source>
        <translation>受信者向けの組は、いずれかの受信者の秘密鍵でしか開けません。</translation>
    </message>
    <message>
        <source>The sidecar names another key source.</source>
        <translation>メタデータファイルには別の鍵の指定方法が記録されています。</translation>
    </message>
    <message>
        <source>A sidecar is written with a password, a key file or recipients.</source>
        <translation>メタデータファイルを書き込むには、パスワード、鍵ファイル、受信者のいずれかが必要です。</translation>
    </message>
    <message>
        <source>The written payload did not verify; the original file was kept.</source>
        <translation>書き込んだ暗号化ファイルを検証できませんでした。元のファイルはそのまま残してあります。</translation>
    </message>
    <message>
        <source>Compression failed.</source>
        <translation>圧縮に失敗しました。</translation>
    </message>
    <message>
        <source>Decompression failed.</source>
        <translation>展開に失敗しました。</translation>
    </message>
    <message>
        <source>The file is being processed by another job: &apos;{path}&apos;</source>
        <translation>このファイルは別の処理で使用中です：「{path}」</translation>
    </message>
    <message>
        <source>&apos;{path}&apos; already exists; it was left as it was and nothing was written.</source>
        <translation>「{path}」は既に存在します。そのまま残し、何も書き込みませんでした。</translation>
    </message>
    <message>
        <source>The name &apos;{name}&apos; is too long for the output folder (at most {bytes} bytes); nothing was written.</source>
        <translation>名前「{name}」は出力フォルダーには長すぎます（最大 {bytes} バイト）。何も書き込みませんでした。</translation>
    </message>
    <message>
        <source>Writing &apos;{path}&apos; would replace a file that is itself an input of this job; nothing was written.</source>
        <translation>「{path}」を書き込むと、この処理の入力ファイルを置き換えてしまいます。何も書き込みませんでした。</translation>
    </message>
    <message>
        <source>Secure shredding failed; what is left of the original is at &apos;{path}&apos;.</source>
        <translation>安全な消去に失敗しました。元のファイルの残りは「{path}」にあります。</translation>
    </message>
    <message>
        <source>{name} is too large for format 1 (over 64 GiB); encrypt it with format 2.</source>
        <translation>{name} は形式 1 には大きすぎます（64 GiB 超）。形式 2 で暗号化してください。</translation>
    </message>
    <message>
        <source>Unsupported file format {format}.</source>
        <translation>ファイル形式 {format} には対応していません。</translation>
    </message>
    <message>
        <source>Key derivation settings out of range in {name}.</source>
        <translation>{name} の鍵導出の設定が範囲外です。</translation>
    </message>
    <message>
        <source>Chunk size out of range in {name}.</source>
        <translation>{name} のチャンクサイズが範囲外です。</translation>
    </message>
    <message>
        <source>The metadata file does not hold a JSON object.</source>
        <translation>メタデータファイルに JSON オブジェクトが含まれていません。</translation>
    </message>
    <message>
        <source>The metadata file is larger than 1 MiB; it is not a sidecar.</source>
        <translation>メタデータファイルが 1 MiB を超えています。暗号化ファイルのメタデータファイルではありません。</translation>
    </message>
    <message>
        <source>The metadata file is not a regular file: &apos;{path}&apos;</source>
        <translation>メタデータファイルが通常のファイルではありません：「{path}」</translation>
    </message>
    <message>
        <source>The &apos;recipients&apos; member must be a list of key ids and wrapped keys.</source>
        <translation>「recipients」メンバーは、鍵 ID とラップされた鍵のリストでなければなりません。</translation>
    </message>
    <message>
        <source>A pair must keep at least one recipient.</source>
        <translation>組には少なくとも 1 人の受信者が必要です。</translation>
    </message>
    <message>
        <source>The folder cannot be read: {reason}</source>
        <translation>フォルダーを読み込めません：{reason}</translation>
    </message>
    <message>
        <source>Not a regular file: &apos;{path}&apos;</source>
        <translation>通常のファイルではありません：「{path}」</translation>
    </message>
    <message>
        <source>Key file error: a format 2 key must be 16, 24 or 32 bytes; this one has {size}.</source>
        <translation>鍵ファイルのエラー：形式 2 の鍵は 16、24、32 バイトのいずれかである必要があります。この鍵は {size} バイトです。</translation>
    </message>
    <message>
        <source>Key file error: a format 2 key must be 16, 24 or 32 bytes; this one is not valid Base64.</source>
        <translation>鍵ファイルのエラー：形式 2 の鍵は 16、24、32 バイトのいずれかである必要があります。この鍵は有効な Base64 ではありません。</translation>
    </message>
    <message>
        <source>Key file error: the password for {name} is wrong.</source>
        <translation>鍵ファイルのエラー：{name} のパスワードが違います。</translation>
    </message>
    <message>
        <source>Failed to load key from file: {reason}</source>
        <translation>ファイルから鍵を読み込めませんでした：{reason}</translation>
    </message>
    <message>
        <source>Key file not found: {path}</source>
        <translation>鍵ファイルが見つかりません：{path}</translation>
    </message>
    <message>
        <source>Is a directory: &apos;{path}&apos;</source>
        <translation>フォルダーです：「{path}」</translation>
    </message>
    <message>
        <source>The key file is larger than 1 MiB: &apos;{path}&apos;</source>
        <translation>鍵ファイルが 1 MiB を超えています：「{path}」</translation>
    </message>
    <message>
        <source>Encrypted PEM key file &apos;{name}&apos; requires a password.</source>
        <translation>暗号化された PEM 鍵ファイル「{name}」にはパスワードが必要です。</translation>
    </message>
    <message>
        <source>Invalid PEM file format: no private or public key block found</source>
        <translation>PEM ファイルの形式が無効です：秘密鍵または公開鍵のブロックが見つかりません</translation>
    </message>
    <message>
        <source>Unsupported key file extension. Use .pem or .key</source>
        <translation>この鍵ファイルの拡張子には対応していません。.pem または .key を使ってください</translation>
    </message>
    <message>
        <source>Unsupported key file type for encryption.</source>
        <translation>この種類の鍵ファイルは暗号化に使えません。</translation>
    </message>
    <message>
        <source>Unsupported key file type for decryption. Must be RSA Private Key or Symmetric Key.</source>
        <translation>この種類の鍵ファイルは復号に使えません。RSA 秘密鍵か共通鍵を指定してください。</translation>
    </message>
    <message>
        <source>Recipient key {path} is not an RSA key.</source>
        <translation>受信者の鍵 {path} は RSA 鍵ではありません。</translation>
    </message>
    <message>
        <source>Recipient key {path} is too small ({bits} bits); use 2048 bits or more.</source>
        <translation>受信者の鍵 {path} は小さすぎます（{bits} ビット）。2048 ビット以上の鍵を使ってください。</translation>
    </message>
    <message>
        <source>Recipient key {path} cannot be read.</source>
        <translation>受信者の鍵 {path} を読み込めません。</translation>
    </message>
    <message>
        <source>Recipients seal format 2 pairs only.</source>
        <translation>受信者を使って封印できるのは形式 2 の組だけです。</translation>
    </message>
    <message>
        <source>Recipients: add at least one public key.</source>
        <translation>受信者：公開鍵を少なくとも 1 つ追加してください。</translation>
    </message>
    <message>
        <source>Key file {path} is not an RSA private key.</source>
        <translation>鍵ファイル {path} は RSA 秘密鍵ではありません。</translation>
    </message>
    <message>
        <source>{file} is kept because key &apos;{other}&apos; also uses it.</source>
        <translation>{file} は鍵「{other}」でも使われているため残します。</translation>
    </message>
    <message>
        <source>{file} is kept because its path is not absolute.</source>
        <translation>{file} は絶対パスではないため残します。</translation>
    </message>
    <message>
        <source>{file} is kept because it is a folder.</source>
        <translation>{file} はフォルダーのため残します。</translation>
    </message>
    <message>
        <source>{file} is kept because it is not a regular file.</source>
        <translation>{file} は通常のファイルではないため残します。</translation>
    </message>
    <message>
        <source>{target} is kept because {link} is a symbolic link to it; only the link is removed.</source>
        <translation>{link} がシンボリックリンクとして指しているため、{target} は残します。削除するのはリンクだけです。</translation>
    </message>
    <message>
        <source>Error deleting key file {file}: {reason}</source>
        <translation>鍵ファイル {file} の削除でエラー：{reason}</translation>
    </message>
    <message>
        <source>Deleted key file(s): {path}</source>
        <translation>鍵ファイルを削除しました：{path}</translation>
    </message>
    <message>
        <source>{speed}, about {seconds} s left</source>
        <translation>{speed}、残り約 {seconds} s</translation>
    </message>
    <message>
        <source>{speed}, about {minutes} min left</source>
        <translation>{speed}、残り約 {minutes} min</translation>
    </message>
    <message>
        <source>{speed}, about {hours} h left</source>
        <translation>{speed}、残り約 {hours} h</translation>
    </message>
    <message>
        <source>{speed}, about {hours} h {minutes} min left</source>
        <translation>{speed}、残り約 {hours} h {minutes} min</translation>
    </message>
    <message>
        <source>{reason}: &apos;{path}&apos;</source>
        <translation>{reason}：「{path}」</translation>
    </message>
    <message>
        <source>No such file or directory</source>
        <translation>そのようなファイルやディレクトリはありません</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>許可がありません</translation>
    </message>
    <message>
        <source>No space left on device</source>
        <translation>デバイスに空き領域がありません</translation>
    </message>
    <message>
        <source>Is a directory</source>
        <translation>ディレクトリです</translation>
    </message>
    <message>
        <source>Not a directory</source>
        <translation>ディレクトリではありません</translation>
    </message>
    <message>
        <source>File exists</source>
        <translation>ファイルが存在します</translation>
    </message>
    <message>
        <source>Read-only file system</source>
        <translation>読み込み専用ファイルシステムです</translation>
    </message>
    <message>
        <source>Disk quota exceeded</source>
        <translation>ディスク使用量制限を超過しました</translation>
    </message>
    <message>
        <source>File name too long</source>
        <translation>ファイル名が長すぎます</translation>
    </message>
    <message>
        <source>Input/output error</source>
        <translation>入力/出力エラーです</translation>
    </message>
    <message>
        <source>Too many levels of symbolic links</source>
        <translation>シンボリックリンクの階層が多すぎます</translation>
    </message>
    <message>
        <source>Operation not permitted</source>
        <translation>許可されていない操作です</translation>
    </message>
    <message>
        <source>Directory not empty</source>
        <translation>ディレクトリが空ではありません</translation>
    </message>
    <message>
        <source>Device or resource busy</source>
        <translation>デバイスもしくはリソースがビジー状態です</translation>
    </message>
    <message>
        <source>Key file loading error: {reason}</source>
        <translation>鍵ファイルの読み込みエラー：{reason}</translation>
    </message>
    <message>
        <source>{field} field cannot be empty.</source>
        <translation>「{field}」欄は空にできません。</translation>
    </message>
</context>
<context>
    <name>EncryptTab</name>
    <message>
        <source>Recipient key %1 cannot be read.</source>
        <translation>受信者の鍵 %1 を読み込めません。</translation>
    </message>
</context>
<context>
    <name>orvane::AboutTab</name>
    <message>
        <source>Email</source>
        <translation>メール</translation>
    </message>
    <message>
        <source>Version: %1</source>
        <translation>バージョン：%1</translation>
    </message>
    <message>
        <source>Developed by: %1</source>
        <translation>開発者：%1</translation>
    </message>
</context>
<context>
    <name>orvane::CryptoPage</name>
    <message>
        <source>Overall progress</source>
        <translation>全体の進行状況</translation>
    </message>
    <message>
        <source>Current file progress</source>
        <translation>現在のファイルの進行状況</translation>
    </message>
    <message>
        <source>All Files (*.*)</source>
        <translation>すべてのファイル (*.*)</translation>
    </message>
    <message>
        <source>Select Folder</source>
        <translation>フォルダーを選択</translation>
    </message>
    <message>
        <source>Key Files (*.pem *.key);;PEM Files (*.pem);;Symmetric Key Files (*.key);;All Files (*.*)</source>
        <translation>鍵ファイル (*.pem *.key);;PEM ファイル (*.pem);;共通鍵ファイル (*.key);;すべてのファイル (*.*)</translation>
    </message>
    <message>
        <source>Input Error</source>
        <translation>入力エラー</translation>
    </message>
    <message>
        <source>Key File Password</source>
        <translation>鍵ファイルのパスワード</translation>
    </message>
    <message>
        <source>Password for %1:</source>
        <translation>%1 のパスワード：</translation>
    </message>
    <message>
        <source>Replace Files?</source>
        <translation>ファイルを置き換えますか？</translation>
    </message>
    <message>
        <source>%1 started: %2</source>
        <translation>%1を開始しました：%2</translation>
    </message>
    <message>
        <source>Error: %1</source>
        <translation>エラー：%1</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>エラー</translation>
    </message>
    <message>
        <source>Completed with errors</source>
        <translation>エラーありで完了しました</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>成功</translation>
    </message>
    <message>
        <source>Operation cancelled.</source>
        <translation>処理をキャンセルしました。</translation>
    </message>
</context>
<context>
    <name>orvane::DecryptTab</name>
    <message>
        <source>Verification</source>
        <translation>検証</translation>
    </message>
    <message>
        <source>Decryption</source>
        <translation>復号</translation>
    </message>
</context>
<context>
    <name>orvane::EncryptTab</name>
    <message>
        <source>Encryption</source>
        <translation>暗号化</translation>
    </message>
    <message>
        <source>Key Files (*.pem);;All Files (*.*)</source>
        <translation>鍵ファイル (*.pem);;すべてのファイル (*.*)</translation>
    </message>
</context>
<context>
    <name>orvane::GenerateKeysTab</name>
    <message>
        <source>Generated Keys</source>
        <translation>生成した鍵</translation>
    </message>
    <message>
        <source>No Plugins Found</source>
        <translation>プラグインがありません</translation>
    </message>
    <message>
        <source>Please provide a name for the RSA key pair.</source>
        <translation>RSA 鍵ペアの名前を入力してください。</translation>
    </message>
    <message>
        <source>Please select a symmetric algorithm or ensure &apos;AES&apos; plugin is available for symmetric key generation.</source>
        <translation>共通鍵アルゴリズムを選択するか、共通鍵の生成に「AES」プラグインが使えることを確認してください。</translation>
    </message>
    <message>
        <source>Generating keys...</source>
        <translation>鍵を生成しています...</translation>
    </message>
    <message>
        <source>No Key</source>
        <translation>鍵がありません</translation>
    </message>
    <message>
        <source>Key Files (*.key);;Text Files (*.txt);;All Files (*.*)</source>
        <translation>鍵ファイル (*.key);;テキストファイル (*.txt);;すべてのファイル (*.*)</translation>
    </message>
    <message>
        <source>Save Private Key</source>
        <translation>秘密鍵を保存</translation>
    </message>
    <message>
        <source>Save Public Key</source>
        <translation>公開鍵を保存</translation>
    </message>
    <message>
        <source>PEM Files (*.pem)</source>
        <translation>PEM ファイル (*.pem)</translation>
    </message>
    <message>
        <source>The key is registered for this session only: the key store could not be saved.</source>
        <translation>鍵はこのセッションの間だけ登録されています：鍵ストアを保存できませんでした。</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1：%2</translation>
    </message>
</context>
<context>
    <name>orvane::KeyManagementTab</name>
    <message>
        <source>Key Error</source>
        <translation>鍵のエラー</translation>
    </message>
    <message>
        <source>File not found.</source>
        <translation>ファイルが見つかりません。</translation>
    </message>
    <message>
        <source>Confirm Delete</source>
        <translation>削除の確認</translation>
    </message>
    <message>
        <source>Delete Failed</source>
        <translation>削除できませんでした</translation>
    </message>
    <message>
        <source>Could not delete key &apos;%1&apos;.</source>
        <translation>鍵「%1」を削除できませんでした。</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1：%2</translation>
    </message>
    <message>
        <source>N/A</source>
        <translation>なし</translation>
    </message>
    <message>
        <source>These files will be removed:</source>
        <translation>次のファイルが削除されます：</translation>
    </message>
</context>
<context>
    <name>orvane::LogModel</name>
    <message>
        <source>Time</source>
        <translation>時刻</translation>
    </message>
    <message>
        <source>Level</source>
        <translation>レベル</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>メッセージ</translation>
    </message>
</context>
<context>
    <name>orvane::LogViewer</name>
    <message>
        <source>Log entries</source>
        <translation>ログの項目</translation>
    </message>
    <message>
        <source>Text Files (*.txt);;All Files (*.*)</source>
        <translation>テキストファイル (*.txt);;すべてのファイル (*.*)</translation>
    </message>
    <message>
        <source>Export Error</source>
        <translation>エクスポートエラー</translation>
    </message>
    <message>
        <source>Export Complete</source>
        <translation>エクスポート完了</translation>
    </message>
</context>
<context>
    <name>orvane::MainWindow</name>
    <message>
        <source>%1 v%2 started.</source>
        <translation>%1 v%2 を起動しました。</translation>
    </message>
    <message>
        <source>Toggle Sidebar</source>
        <translation>サイドバーの表示切り替え</translation>
    </message>
    <message>
        <source>Cannot open %1: no such file or folder.</source>
        <translation>%1 を開けません：ファイルまたはフォルダーがありません。</translation>
    </message>
    <message>
        <source>Operation Running</source>
        <translation>処理を実行中</translation>
    </message>
    <message>
        <source>An operation is still running. Cancel it and exit?</source>
        <translation>処理がまだ実行中です。キャンセルして終了しますか？</translation>
    </message>
    <message>
        <source>Confirm Exit</source>
        <translation>終了の確認</translation>
    </message>
    <message>
        <source>Are you sure you want to exit?</source>
        <translation>終了しますか？</translation>
    </message>
    <message>
        <source>Could not write %1 to the settings file; the application log says why.</source>
        <translation>%1 を設定ファイルに書き込めませんでした。理由はアプリケーションのログにあります。</translation>
    </message>
    <message>
        <source>Clipboard cleared.</source>
        <translation>クリップボードを消去しました。</translation>
    </message>
</context>
<context>
    <name>orvane::PasswordStrengthMeter</name>
    <message>
        <source>Password strength</source>
        <translation>パスワードの強度</translation>
    </message>
    <message>
        <source>Poor</source>
        <translation>弱すぎ</translation>
    </message>
    <message>
        <source>Weak</source>
        <translation>弱い</translation>
    </message>
    <message>
        <source>Good</source>
        <translation>良い</translation>
    </message>
    <message>
        <source>Excellent</source>
        <translation>非常に強い</translation>
    </message>
</context>
<context>
    <name>orvane::PluginsTab</name>
    <message>
        <source>Available Encryption Plugins:</source>
        <translation>使用できる暗号化プラグイン：</translation>
    </message>
    <message>
        <source>Reload Plugins from Disk</source>
        <translation>ディスクからプラグインを再読み込み</translation>
    </message>
    <message>
        <source>Plugin &apos;%1&apos; enabled.</source>
        <translation>プラグイン「%1」を有効にしました。</translation>
    </message>
    <message>
        <source>Plugin &apos;%1&apos; disabled.</source>
        <translation>プラグイン「%1」を無効にしました。</translation>
    </message>
    <message>
        <source>Could not write %1 to the settings file; the application log says why.</source>
        <translation>%1 を設定ファイルに書き込めませんでした。理由はアプリケーションのログにあります。</translation>
    </message>
    <message>
        <source>Plugins reloaded from disk.</source>
        <translation>ディスクからプラグインを再読み込みしました。</translation>
    </message>
</context>
<context>
    <name>orvane::SettingsTab</name>
    <message>
        <source>System Default</source>
        <translation>システムの既定</translation>
    </message>
</context>
<context>
    <name>orvane::WhatsNewTab</name>
    <message>
        <source>Show or hide the release notes</source>
        <translation>リリースノートの表示切り替え</translation>
    </message>
    <message>
        <source>Release notes</source>
        <translation>リリースノート</translation>
    </message>
</context>
<context>
    <name>orvane::Worker</name>
    <message>
        <source>Failed to encrypt %1: %2</source>
        <translation>%1 を暗号化できませんでした：%2</translation>
    </message>
    <message>
        <source>Failed to decrypt %1: %2</source>
        <translation>%1 を復号できませんでした：%2</translation>
    </message>
</context>
</TS>
