<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>Catalogue</name>
    <message>
        <source>Orvane Encryptor Suite</source>
        <translation>Orvane Encryptor Suite</translation>
    </message>
    <message>
        <source>Encrypt</source>
        <translation>加密</translation>
    </message>
    <message>
        <source>Decrypt</source>
        <translation>解密</translation>
    </message>
    <message>
        <source>Generate Keys</source>
        <translation>生成密钥</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>Plugins</source>
        <translation>插件</translation>
    </message>
    <message>
        <source>Input File/Folder:</source>
        <translation>输入文件/文件夹：</translation>
    </message>
    <message>
        <source>Output Folder:</source>
        <translation>输出文件夹：</translation>
    </message>
    <message>
        <source>Select output folder</source>
        <translation>选择输出文件夹</translation>
    </message>
    <message>
        <source>Encryption Algorithm:</source>
        <translation>加密算法：</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>密码：</translation>
    </message>
    <message>
        <source>Delete Original After Encrypt</source>
        <translation>加密后删除原文件</translation>
    </message>
    <message>
        <source>Encrypt File(s)</source>
        <translation>加密文件</translation>
    </message>
    <message>
        <source>Decrypt File(s)</source>
        <translation>解密文件</translation>
    </message>
    <message>
        <source>Decryption Algorithm:</source>
        <translation>解密算法：</translation>
    </message>
    <message>
        <source>Algorithm for Key Generation:</source>
        <translation>密钥生成算法：</translation>
    </message>
    <message>
        <source>Generate Key(s)</source>
        <translation>生成密钥</translation>
    </message>
    <message>
        <source>Copy Key(s) to Clipboard</source>
        <translation>将密钥复制到剪贴板</translation>
    </message>
    <message>
        <source>Language:</source>
        <translation>语言：</translation>
    </message>
    <message>
        <source>Input Error</source>
        <translation>输入错误</translation>
    </message>
    <message>
        <source>All fields must be filled.</source>
        <translation>所有字段都必须填写。</translation>
    </message>
    <message>
        <source>{count} file(s) encrypted successfully!</source>
        <translation>已成功加密 {count} 个文件！</translation>
    </message>
    <message>
        <source>{count} file(s) decrypted successfully!</source>
        <translation>已成功解密 {count} 个文件！</translation>
    </message>
    <message>
        <source>Key Generation</source>
        <translation>密钥生成</translation>
    </message>
    <message>
        <source>{algo_name} key(s) generated successfully!</source>
        <translation>已成功生成 {algo_name} 密钥！</translation>
    </message>
    <message>
        <source>Key Generation Error</source>
        <translation>密钥生成错误</translation>
    </message>
    <message>
        <source>Plugins Reloaded</source>
        <translation>插件已重新加载</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>浏览</translation>
    </message>
    <message>
        <source>Version: </source>
        <translation>版本：</translation>
    </message>
    <message>
        <source>Developed by: </source>
        <translation>开发者：</translation>
    </message>
    <message>
        <source>Select the file or folder to process. You can also drag and drop a file here.</source>
        <translation>选择要处理的文件或文件夹。也可以将文件拖放到此处。</translation>
    </message>
    <message>
        <source>Select the destination folder for the output files.</source>
        <translation>选择输出文件的目标文件夹。</translation>
    </message>
    <message>
        <source>Choose the encryption or decryption algorithm.</source>
        <translation>选择加密或解密算法。</translation>
    </message>
    <message>
        <source>Enter the password. Used to generate a secure encryption key.</source>
        <translation>输入密码。它用于生成安全的加密密钥。</translation>
    </message>
    <message>
        <source>If checked, the original file will be deleted after a successful operation.</source>
        <translation>勾选后，操作成功完成时将删除原文件。</translation>
    </message>
    <message>
        <source>Optional. If provided, the generated RSA private key will be encrypted with this password.</source>
        <translation>可选。如果填写，生成的 RSA 私钥将用此密码加密。</translation>
    </message>
    <message>
        <source>Save the generated key(s) to a file.</source>
        <translation>将生成的密钥保存到文件。</translation>
    </message>
    <message>
        <source>Enable or disable encryption plugins. Changes are saved automatically.</source>
        <translation>启用或禁用加密插件。更改会自动保存。</translation>
    </message>
    <message>
        <source>Save Public Key...</source>
        <translation>保存公钥...</translation>
    </message>
    <message>
        <source>Save Private Key...</source>
        <translation>保存私钥...</translation>
    </message>
    <message>
        <source>Key saved to {path}</source>
        <translation>密钥已保存到 {path}</translation>
    </message>
    <message>
        <source>File Save Error</source>
        <translation>文件保存错误</translation>
    </message>
    <message>
        <source>No key content to save.</source>
        <translation>没有可保存的密钥。</translation>
    </message>
    <message>
        <source>Copied to clipboard!</source>
        <translation>已复制到剪贴板！</translation>
    </message>
    <message>
        <source>File selected: {path}</source>
        <translation>已选择：{path}</translation>
    </message>
    <message>
        <source>Metadata found. Algorithm set to {algo}.</source>
        <translation>已找到元数据。算法已设为 {algo}。</translation>
    </message>
    <message>
        <source>Could not read metadata: {e}</source>
        <translation>无法读取元数据：{e}</translation>
    </message>
    <message>
        <source>Metadata file (.meta) not found. Manual configuration required.</source>
        <translation>未找到元数据文件（.meta）。需要手动配置。</translation>
    </message>
    <message>
        <source>Decryption failed: Invalid password or corrupted file.</source>
        <translation>解密失败：密码错误或文件已损坏。</translation>
    </message>
    <message>
        <source>Processing: {filename}</source>
        <translation>正在处理：{filename}</translation>
    </message>
    <message>
        <source>Waiting for operation...</source>
        <translation>等待操作...</translation>
    </message>
    <message>
        <source>Key Password (optional):</source>
        <translation>密钥密码（可选）：</translation>
    </message>
    <message>
        <source>What&apos;s New</source>
        <translation>新功能</translation>
    </message>
    <message>
        <source>What&apos;s New in Version {version}</source>
        <translation>版本 {version} 的新功能</translation>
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
        <translation>&lt;h3&gt;欢迎使用全新改进的 Orvane Encryptor Suite！&lt;/h3&gt;
&lt;p&gt;此版本带来了许多新功能和改进：&lt;/p&gt;
&lt;ul&gt;
    &lt;li&gt;&lt;b&gt;界面全面更新：&lt;/b&gt;全新的颜色、渐变和样式，外观清爽简洁，使用体验更好。&lt;/li&gt;
    &lt;li&gt;&lt;b&gt;支持拖放：&lt;/b&gt;现在可以将文件直接拖到输入框中，立即选中。&lt;/li&gt;
    &lt;li&gt;&lt;b&gt;自动生成元数据文件：&lt;/b&gt;加密设置（如算法、盐值等）现在会随文件自动保存，解密更加方便。&lt;/li&gt;
    &lt;li&gt;&lt;b&gt;安全性增强：&lt;/b&gt;可以生成受密码保护的 RSA 密钥，确保私钥安全。&lt;/li&gt;
    &lt;li&gt;&lt;b&gt;插件管理：&lt;/b&gt;在新的“插件”页面中轻松启用或禁用加密算法。&lt;/li&gt;
    &lt;li&gt;&lt;b&gt;命令行界面（CLI）：&lt;/b&gt;从命令行运行程序，实现加密任务的自动化。&lt;/li&gt;
    &lt;li&gt;&lt;b&gt;加密和解密支持密钥文件：&lt;/b&gt;现在可以直接从文件使用生成的 RSA 公钥/私钥或对称密钥。&lt;/li&gt;
    &lt;li&gt;&lt;b&gt;密钥管理改进：&lt;/b&gt;“密钥管理”页面现在提供更好的工具，用于查看、导出和删除已保存的密钥。&lt;/li&gt;
    &lt;li&gt;&lt;b&gt;界面细节打磨：&lt;/b&gt;所有主题的视觉效果都经过进一步打磨，外观更现代、更统一。&lt;/li&gt;
&lt;/ul&gt;
&lt;p&gt;感谢您使用本程序！&lt;/p&gt;
</translation>
    </message>
    <message>
        <source>Compression Algorithm:</source>
        <translation>压缩算法：</translation>
    </message>
    <message>
        <source>Compression Level:</source>
        <translation>压缩级别：</translation>
    </message>
    <message>
        <source>No Compression</source>
        <translation>不压缩</translation>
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
        <translation>安全粉碎次数（0 表示不粉碎）：</translation>
    </message>
    <message>
        <source>File Integrity Check (SHA-256)</source>
        <translation>文件完整性校验（SHA-256）</translation>
    </message>
    <message>
        <source>Use format 2 (any file size, sealed metadata)</source>
        <translation>使用格式 2（不限文件大小，元数据密封）</translation>
    </message>
    <message>
        <source>Filter by Level:</source>
        <translation>按级别筛选：</translation>
    </message>
    <message>
        <source>Search Logs...</source>
        <translation>搜索日志...</translation>
    </message>
    <message>
        <source>Export Logs</source>
        <translation>导出日志</translation>
    </message>
    <message>
        <source>All Levels</source>
        <translation>所有级别</translation>
    </message>
    <message>
        <source>INFO</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>WARNING</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>ERROR</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Logs exported to {path}</source>
        <translation>日志已导出到 {path}</translation>
    </message>
    <message>
        <source>Error exporting logs: {e}</source>
        <translation>导出日志出错：{e}</translation>
    </message>
    <message>
        <source>Key Management</source>
        <translation>密钥管理</translation>
    </message>
    <message>
        <source>Managed Keys:</source>
        <translation>已管理的密钥：</translation>
    </message>
    <message>
        <source>Key Name</source>
        <translation>密钥名称</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>路径</translation>
    </message>
    <message>
        <source>Actions</source>
        <translation>操作</translation>
    </message>
    <message>
        <source>Export Key</source>
        <translation>导出密钥</translation>
    </message>
    <message>
        <source>Delete Key</source>
        <translation>删除密钥</translation>
    </message>
    <message>
        <source>View Key</source>
        <translation>查看密钥</translation>
    </message>
    <message>
        <source>Key &apos;{name}&apos; deleted.</source>
        <translation>已删除密钥“{name}”。</translation>
    </message>
    <message>
        <source>Key &apos;{name}&apos; exported to {path}</source>
        <translation>密钥“{name}”已导出到 {path}</translation>
    </message>
    <message>
        <source>Are you sure you want to delete key &apos;{name}&apos;? This action cannot be undone.</source>
        <translation>确定要删除密钥“{name}”吗？此操作无法撤销。</translation>
    </message>
    <message>
        <source>View Key: {name}</source>
        <translation>查看密钥：{name}</translation>
    </message>
    <message>
        <source>Error loading key: {e}</source>
        <translation>加载密钥出错：{e}</translation>
    </message>
    <message>
        <source>Checksum mismatch for {filename}! File may be corrupted.</source>
        <translation>{filename} 的校验和不匹配！文件可能已损坏。</translation>
    </message>
    <message>
        <source>Checksum verified for {filename}.</source>
        <translation>{filename} 的校验和已验证。</translation>
    </message>
    <message>
        <source>Securely shredding original file...</source>
        <translation>正在安全粉碎原文件...</translation>
    </message>
    <message>
        <source>Original file securely shredded.</source>
        <translation>原文件已安全粉碎。</translation>
    </message>
    <message>
        <source>Deleting original file...</source>
        <translation>正在删除原文件...</translation>
    </message>
    <message>
        <source>Original file deleted.</source>
        <translation>原文件已删除。</translation>
    </message>
    <message>
        <source>Processing file {current_file_index}/{total_files}: {filename}</source>
        <translation>正在处理文件 {current_file_index}/{total_files}：{filename}</translation>
    </message>
    <message>
        <source>Select Folder</source>
        <translation>选择文件夹</translation>
    </message>
    <message>
        <source>Operation cancelled by user.</source>
        <translation>操作已被用户取消。</translation>
    </message>
    <message>
        <source>Font Selection:</source>
        <translation>字体：</translation>
    </message>
    <message>
        <source>Animation Speed:</source>
        <translation>动画速度：</translation>
    </message>
    <message>
        <source>Log File Settings</source>
        <translation>日志文件设置</translation>
    </message>
    <message>
        <source>Max Log Size (MB):</source>
        <translation>日志最大大小（MB）：</translation>
    </message>
    <message>
        <source>Enable Log Rotation</source>
        <translation>启用日志轮换</translation>
    </message>
    <message>
        <source>Default Output Folder:</source>
        <translation>默认输出文件夹：</translation>
    </message>
    <message>
        <source>Select Default Output Folder</source>
        <translation>选择默认输出文件夹</translation>
    </message>
    <message>
        <source>Default Encryption Algorithm:</source>
        <translation>默认加密算法：</translation>
    </message>
    <message>
        <source>Confirm on Exit</source>
        <translation>退出时确认</translation>
    </message>
    <message>
        <source>Theme:</source>
        <translation>主题：</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>浅色</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>深色</translation>
    </message>
    <message>
        <source>Follow System</source>
        <translation>跟随系统</translation>
    </message>
    <message>
        <source>Save Symmetric Key...</source>
        <translation>保存对称密钥...</translation>
    </message>
    <message>
        <source>Password Input Type:</source>
        <translation>输入方式：</translation>
    </message>
    <message>
        <source>Use Password</source>
        <translation>使用密码</translation>
    </message>
    <message>
        <source>Use Key File</source>
        <translation>使用密钥文件</translation>
    </message>
    <message>
        <source>Key File Path:</source>
        <translation>密钥文件路径：</translation>
    </message>
    <message>
        <source>Select Key File</source>
        <translation>选择密钥文件</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Confirm Password:</source>
        <translation>确认密码：</translation>
    </message>
    <message>
        <source>Passwords do not match.</source>
        <translation>两次输入的密码不一致。</translation>
    </message>
    <message>
        <source>{count} file(s) could not be processed; see the log panel.</source>
        <translation>有 {count} 个文件无法处理；请查看日志面板。</translation>
    </message>
    <message>
        <source>The input path does not exist: &apos;{path}&apos;</source>
        <translation>输入路径不存在：“{path}”</translation>
    </message>
    <message>
        <source>Verify</source>
        <translation>验证</translation>
    </message>
    <message>
        <source>Check that the encrypted files open with this password or key file, writing nothing.</source>
        <translation>检查加密文件能否用此密码或密钥文件打开，不写入任何内容。</translation>
    </message>
    <message>
        <source>{opened} pair(s) opened, {failed} did not.</source>
        <translation>已打开 {opened} 对，{failed} 对未能打开。</translation>
    </message>
    <message>
        <source>Replaced the existing {name}.</source>
        <translation>已替换现有的 {name}。</translation>
    </message>
    <message>
        <source>{count} file(s) in the output folder will be replaced:</source>
        <translation>输出文件夹中的 {count} 个文件将被替换：</translation>
    </message>
    <message>
        <source>Use Recipients</source>
        <translation>使用接收者</translation>
    </message>
    <message>
        <source>Recipients:</source>
        <translation>接收者：</translation>
    </message>
    <message>
        <source>Add Public Key...</source>
        <translation>添加公钥...</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>移除</translation>
    </message>
    <message>
        <source>Select Public Key</source>
        <translation>选择公钥</translation>
    </message>
</context>
<context>
    <name>CoreText</name>
    <message>
        <source>Password not provided for decryption.</source>
        <translation>未提供用于解密的密码。</translation>
    </message>
    <message>
        <source>Key file not provided or invalid for decryption.</source>
        <translation>未提供用于解密的密钥文件，或该密钥文件无效。</translation>
    </message>
    <message>
        <source>Invalid key material type for decryption.</source>
        <translation>用于解密的密钥类型无效。</translation>
    </message>
    <message>
        <source>Could not determine decryption key.</source>
        <translation>无法确定解密密钥。</translation>
    </message>
    <message>
        <source>A pair for recipients opens only with the private key of one of them.</source>
        <translation>为接收者密封的文件对只能用其中一个接收者的私钥打开。</translation>
    </message>
    <message>
        <source>The sidecar names another key source.</source>
        <translation>元数据文件指定了另一种密钥来源。</translation>
    </message>
    <message>
        <source>A sidecar is written with a password, a key file or recipients.</source>
        <translation>写入元数据文件需要使用密码、密钥文件或接收者。</translation>
    </message>
    <message>
        <source>The written payload did not verify; the original file was kept.</source>
        <translation>写入的加密文件未通过验证；已保留原文件。</translation>
    </message>
    <message>
        <source>Compression failed.</source>
        <translation>压缩失败。</translation>
    </message>
    <message>
        <source>Decompression failed.</source>
        <translation>解压缩失败。</translation>
    </message>
    <message>
        <source>The file is being processed by another job: &apos;{path}&apos;</source>
        <translation>该文件正由另一个任务处理：“{path}”</translation>
    </message>
    <message>
        <source>&apos;{path}&apos; already exists; it was left as it was and nothing was written.</source>
        <translation>“{path}”已存在；已保持原样，未写入任何内容。</translation>
    </message>
    <message>
        <source>The name &apos;{name}&apos; is too long for the output folder (at most {bytes} bytes); nothing was written.</source>
        <translation>名称“{name}”对输出文件夹来说太长（最多 {bytes} 字节）；未写入任何内容。</translation>
    </message>
    <message>
        <source>Writing &apos;{path}&apos; would replace a file that is itself an input of this job; nothing was written.</source>
        <translation>写入“{path}”会替换本任务自身的一个输入文件；未写入任何内容。</translation>
    </message>
    <message>
        <source>Secure shredding failed; what is left of the original is at &apos;{path}&apos;.</source>
        <translation>安全粉碎失败；原文件的剩余部分位于“{path}”。</translation>
    </message>
    <message>
        <source>{name} is too large for format 1 (over 64 GiB); encrypt it with format 2.</source>
        <translation>{name} 对格式 1 来说太大（超过 64 GiB）；请使用格式 2 加密。</translation>
    </message>
    <message>
        <source>Unsupported file format {format}.</source>
        <translation>不支持的文件格式 {format}。</translation>
    </message>
    <message>
        <source>Key derivation settings out of range in {name}.</source>
        <translation>{name} 中的密钥派生设置超出范围。</translation>
    </message>
    <message>
        <source>Chunk size out of range in {name}.</source>
        <translation>{name} 中的分块大小超出范围。</translation>
    </message>
    <message>
        <source>The metadata file does not hold a JSON object.</source>
        <translation>元数据文件不包含 JSON 对象。</translation>
    </message>
    <message>
        <source>The metadata file is larger than 1 MiB; it is not a sidecar.</source>
        <translation>元数据文件大于 1 MiB；它不是加密文件的元数据文件。</translation>
    </message>
    <message>
        <source>The metadata file is not a regular file: &apos;{path}&apos;</source>
        <translation>元数据文件不是普通文件：“{path}”</translation>
    </message>
    <message>
        <source>The &apos;recipients&apos; member must be a list of key ids and wrapped keys.</source>
        <translation>“recipients”成员必须是由密钥 ID 和封装密钥组成的列表。</translation>
    </message>
    <message>
        <source>A pair must keep at least one recipient.</source>
        <translation>文件对必须保留至少一个接收者。</translation>
    </message>
    <message>
        <source>The folder cannot be read: {reason}</source>
        <translation>无法读取文件夹：{reason}</translation>
    </message>
    <message>
        <source>Not a regular file: &apos;{path}&apos;</source>
        <translation>不是普通文件：“{path}”</translation>
    </message>
    <message>
        <source>Key file error: a format 2 key must be 16, 24 or 32 bytes; this one has {size}.</source>
        <translation>密钥文件错误：格式 2 的密钥必须为 16、24 或 32 字节；此密钥为 {size} 字节。</translation>
    </message>
    <message>
        <source>Key file error: a format 2 key must be 16, 24 or 32 bytes; this one is not valid Base64.</source>
        <translation>密钥文件错误：格式 2 的密钥必须为 16、24 或 32 字节；此密钥不是有效的 Base64。</translation>
    </message>
    <message>
        <source>Key file error: the password for {name} is wrong.</source>
        <translation>密钥文件错误：{name} 的密码错误。</translation>
    </message>
    <message>
        <source>Failed to load key from file: {reason}</source>
        <translation>无法从文件加载密钥：{reason}</translation>
    </message>
    <message>
        <source>Key file not found: {path}</source>
        <translation>未找到密钥文件：{path}</translation>
    </message>
    <message>
        <source>Is a directory: &apos;{path}&apos;</source>
        <translation>是一个文件夹：“{path}”</translation>
    </message>
    <message>
        <source>The key file is larger than 1 MiB: &apos;{path}&apos;</source>
        <translation>密钥文件大于 1 MiB：“{path}”</translation>
    </message>
    <message>
        <source>Encrypted PEM key file &apos;{name}&apos; requires a password.</source>
        <translation>加密的 PEM 密钥文件“{name}”需要密码。</translation>
    </message>
    <message>
        <source>Invalid PEM file format: no private or public key block found</source>
        <translation>PEM 文件格式无效：未找到私钥或公钥块</translation>
    </message>
    <message>
        <source>Unsupported key file extension. Use .pem or .key</source>
        <translation>不支持的密钥文件扩展名。请使用 .pem 或 .key</translation>
    </message>
    <message>
        <source>Unsupported key file type for encryption.</source>
        <translation>不支持将此类型的密钥文件用于加密。</translation>
    </message>
    <message>
        <source>Unsupported key file type for decryption. Must be RSA Private Key or Symmetric Key.</source>
        <translation>不支持将此类型的密钥文件用于解密。必须是 RSA 私钥或对称密钥。</translation>
    </message>
    <message>
        <source>Recipient key {path} is not an RSA key.</source>
        <translation>接收者密钥 {path} 不是 RSA 密钥。</translation>
    </message>
    <message>
        <source>Recipient key {path} is too small ({bits} bits); use 2048 bits or more.</source>
        <translation>接收者密钥 {path} 太短（{bits} 位）；请使用 2048 位或更长的密钥。</translation>
    </message>
    <message>
        <source>Recipient key {path} cannot be read.</source>
        <translation>无法读取接收者密钥 {path}。</translation>
    </message>
    <message>
        <source>Recipients seal format 2 pairs only.</source>
        <translation>使用接收者只能密封格式 2 的文件对。</translation>
    </message>
    <message>
        <source>Recipients: add at least one public key.</source>
        <translation>接收者：请至少添加一个公钥。</translation>
    </message>
    <message>
        <source>Key file {path} is not an RSA private key.</source>
        <translation>密钥文件 {path} 不是 RSA 私钥。</translation>
    </message>
    <message>
        <source>{file} is kept because key &apos;{other}&apos; also uses it.</source>
        <translation>{file} 将被保留，因为密钥“{other}”也在使用它。</translation>
    </message>
    <message>
        <source>{file} is kept because its path is not absolute.</source>
        <translation>{file} 将被保留，因为其路径不是绝对路径。</translation>
    </message>
    <message>
        <source>{file} is kept because it is a folder.</source>
        <translation>{file} 将被保留，因为它是文件夹。</translation>
    </message>
    <message>
        <source>{file} is kept because it is not a regular file.</source>
        <translation>{file} 将被保留，因为它不是普通文件。</translation>
    </message>
    <message>
        <source>{target} is kept because {link} is a symbolic link to it; only the link is removed.</source>
        <translation>{target} 将被保留，因为 {link} 是指向它的符号链接；只删除该链接。</translation>
    </message>
    <message>
        <source>Error deleting key file {file}: {reason}</source>
        <translation>删除密钥文件 {file} 出错：{reason}</translation>
    </message>
    <message>
        <source>Deleted key file(s): {path}</source>
        <translation>已删除密钥文件：{path}</translation>
    </message>
    <message>
        <source>{speed}, about {seconds} s left</source>
        <translation>{speed}，剩余约 {seconds} s</translation>
    </message>
    <message>
        <source>{speed}, about {minutes} min left</source>
        <translation>{speed}，剩余约 {minutes} min</translation>
    </message>
    <message>
        <source>{speed}, about {hours} h left</source>
        <translation>{speed}，剩余约 {hours} h</translation>
    </message>
    <message>
        <source>{speed}, about {hours} h {minutes} min left</source>
        <translation>{speed}，剩余约 {hours} h {minutes} min</translation>
    </message>
    <message>
        <source>{reason}: &apos;{path}&apos;</source>
        <translation>{reason}：“{path}”</translation>
    </message>
    <message>
        <source>No such file or directory</source>
        <translation>没有那个文件或目录</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>权限不够</translation>
    </message>
    <message>
        <source>No space left on device</source>
        <translation>设备上没有空间</translation>
    </message>
    <message>
        <source>Is a directory</source>
        <translation>是一个目录</translation>
    </message>
    <message>
        <source>Not a directory</source>
        <translation>不是目录</translation>
    </message>
    <message>
        <source>File exists</source>
        <translation>文件已存在</translation>
    </message>
    <message>
        <source>Read-only file system</source>
        <translation>只读文件系统</translation>
    </message>
    <message>
        <source>Disk quota exceeded</source>
        <translation>超出磁盘限额</translation>
    </message>
    <message>
        <source>File name too long</source>
        <translation>文件名过长</translation>
    </message>
    <message>
        <source>Input/output error</source>
        <translation>输入/输出错误</translation>
    </message>
    <message>
        <source>Too many levels of symbolic links</source>
        <translation>符号链接的层数过多</translation>
    </message>
    <message>
        <source>Operation not permitted</source>
        <translation>不允许的操作</translation>
    </message>
    <message>
        <source>Directory not empty</source>
        <translation>目录非空</translation>
    </message>
    <message>
        <source>Device or resource busy</source>
        <translation>设备或资源忙</translation>
    </message>
    <message>
        <source>Key file loading error: {reason}</source>
        <translation>密钥文件加载错误：{reason}</translation>
    </message>
    <message>
        <source>{field} field cannot be empty.</source>
        <translation>“{field}”字段不能为空。</translation>
    </message>
</context>
<context>
    <name>EncryptTab</name>
    <message>
        <source>Recipient key %1 cannot be read.</source>
        <translation>无法读取接收者密钥 %1。</translation>
    </message>
</context>
<context>
    <name>orvane::AboutTab</name>
    <message>
        <source>Email</source>
        <translation>电子邮件</translation>
    </message>
    <message>
        <source>Version: %1</source>
        <translation>版本：%1</translation>
    </message>
    <message>
        <source>Developed by: %1</source>
        <translation>开发者：%1</translation>
    </message>
</context>
<context>
    <name>orvane::CryptoPage</name>
    <message>
        <source>Overall progress</source>
        <translation>总体进度</translation>
    </message>
    <message>
        <source>Current file progress</source>
        <translation>当前文件进度</translation>
    </message>
    <message>
        <source>All Files (*.*)</source>
        <translation>所有文件 (*.*)</translation>
    </message>
    <message>
        <source>Select Folder</source>
        <translation>选择文件夹</translation>
    </message>
    <message>
        <source>Key Files (*.pem *.key);;PEM Files (*.pem);;Symmetric Key Files (*.key);;All Files (*.*)</source>
        <translation>密钥文件 (*.pem *.key);;PEM 文件 (*.pem);;对称密钥文件 (*.key);;所有文件 (*.*)</translation>
    </message>
    <message>
        <source>Input Error</source>
        <translation>输入错误</translation>
    </message>
    <message>
        <source>Key File Password</source>
        <translation>密钥文件密码</translation>
    </message>
    <message>
        <source>Password for %1:</source>
        <translation>%1 的密码：</translation>
    </message>
    <message>
        <source>Replace Files?</source>
        <translation>替换文件？</translation>
    </message>
    <message>
        <source>%1 started: %2</source>
        <translation>%1已开始：%2</translation>
    </message>
    <message>
        <source>Error: %1</source>
        <translation>错误：%1</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Completed with errors</source>
        <translation>已完成，但有错误</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>成功</translation>
    </message>
    <message>
        <source>Operation cancelled.</source>
        <translation>操作已取消。</translation>
    </message>
</context>
<context>
    <name>orvane::DecryptTab</name>
    <message>
        <source>Verification</source>
        <translation>验证</translation>
    </message>
    <message>
        <source>Decryption</source>
        <translation>解密</translation>
    </message>
</context>
<context>
    <name>orvane::EncryptTab</name>
    <message>
        <source>Encryption</source>
        <translation>加密</translation>
    </message>
    <message>
        <source>Key Files (*.pem);;All Files (*.*)</source>
        <translation>密钥文件 (*.pem);;所有文件 (*.*)</translation>
    </message>
</context>
<context>
    <name>orvane::GenerateKeysTab</name>
    <message>
        <source>Generated Keys</source>
        <translation>生成的密钥</translation>
    </message>
    <message>
        <source>No Plugins Found</source>
        <translation>未找到插件</translation>
    </message>
    <message>
        <source>Please provide a name for the RSA key pair.</source>
        <translation>请为 RSA 密钥对提供一个名称。</translation>
    </message>
    <message>
        <source>Please select a symmetric algorithm or ensure &apos;AES&apos; plugin is available for symmetric key generation.</source>
        <translation>请选择一种对称算法，或确保“AES”插件可用于生成对称密钥。</translation>
    </message>
    <message>
        <source>Generating keys...</source>
        <translation>正在生成密钥...</translation>
    </message>
    <message>
        <source>No Key</source>
        <translation>没有密钥</translation>
    </message>
    <message>
        <source>Key Files (*.key);;Text Files (*.txt);;All Files (*.*)</source>
        <translation>密钥文件 (*.key);;文本文件 (*.txt);;所有文件 (*.*)</translation>
    </message>
    <message>
        <source>Save Private Key</source>
        <translation>保存私钥</translation>
    </message>
    <message>
        <source>Save Public Key</source>
        <translation>保存公钥</translation>
    </message>
    <message>
        <source>PEM Files (*.pem)</source>
        <translation>PEM 文件 (*.pem)</translation>
    </message>
    <message>
        <source>The key is registered for this session only: the key store could not be saved.</source>
        <translation>密钥仅在本次会话中登记：无法保存密钥库。</translation>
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
        <translation>密钥错误</translation>
    </message>
    <message>
        <source>File not found.</source>
        <translation>未找到文件。</translation>
    </message>
    <message>
        <source>Confirm Delete</source>
        <translation>确认删除</translation>
    </message>
    <message>
        <source>Delete Failed</source>
        <translation>删除失败</translation>
    </message>
    <message>
        <source>Could not delete key &apos;%1&apos;.</source>
        <translation>无法删除密钥“%1”。</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1：%2</translation>
    </message>
    <message>
        <source>N/A</source>
        <translation>无</translation>
    </message>
    <message>
        <source>These files will be removed:</source>
        <translation>以下文件将被删除：</translation>
    </message>
</context>
<context>
    <name>orvane::LogModel</name>
    <message>
        <source>Time</source>
        <translation>时间</translation>
    </message>
    <message>
        <source>Level</source>
        <translation>级别</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>消息</translation>
    </message>
</context>
<context>
    <name>orvane::LogViewer</name>
    <message>
        <source>Log entries</source>
        <translation>日志条目</translation>
    </message>
    <message>
        <source>Text Files (*.txt);;All Files (*.*)</source>
        <translation>文本文件 (*.txt);;所有文件 (*.*)</translation>
    </message>
    <message>
        <source>Export Error</source>
        <translation>导出错误</translation>
    </message>
    <message>
        <source>Export Complete</source>
        <translation>导出完成</translation>
    </message>
</context>
<context>
    <name>orvane::MainWindow</name>
    <message>
        <source>%1 v%2 started.</source>
        <translation>%1 v%2 已启动。</translation>
    </message>
    <message>
        <source>Toggle Sidebar</source>
        <translation>显示/隐藏侧边栏</translation>
    </message>
    <message>
        <source>Cannot open %1: no such file or folder.</source>
        <translation>无法打开 %1：文件或文件夹不存在。</translation>
    </message>
    <message>
        <source>Operation Running</source>
        <translation>操作正在进行</translation>
    </message>
    <message>
        <source>An operation is still running. Cancel it and exit?</source>
        <translation>仍有操作正在进行。要取消并退出吗？</translation>
    </message>
    <message>
        <source>Confirm Exit</source>
        <translation>确认退出</translation>
    </message>
    <message>
        <source>Are you sure you want to exit?</source>
        <translation>确定要退出吗？</translation>
    </message>
    <message>
        <source>Could not write %1 to the settings file; the application log says why.</source>
        <translation>无法将 %1 写入设置文件；原因见应用程序日志。</translation>
    </message>
    <message>
        <source>Clipboard cleared.</source>
        <translation>剪贴板已清空。</translation>
    </message>
</context>
<context>
    <name>orvane::PasswordStrengthMeter</name>
    <message>
        <source>Password strength</source>
        <translation>密码强度</translation>
    </message>
    <message>
        <source>Poor</source>
        <translation>很弱</translation>
    </message>
    <message>
        <source>Weak</source>
        <translation>弱</translation>
    </message>
    <message>
        <source>Good</source>
        <translation>良好</translation>
    </message>
    <message>
        <source>Excellent</source>
        <translation>极强</translation>
    </message>
</context>
<context>
    <name>orvane::PluginsTab</name>
    <message>
        <source>Available Encryption Plugins:</source>
        <translation>可用的加密插件：</translation>
    </message>
    <message>
        <source>Reload Plugins from Disk</source>
        <translation>从磁盘重新加载插件</translation>
    </message>
    <message>
        <source>Plugin &apos;%1&apos; enabled.</source>
        <translation>已启用插件“%1”。</translation>
    </message>
    <message>
        <source>Plugin &apos;%1&apos; disabled.</source>
        <translation>已禁用插件“%1”。</translation>
    </message>
    <message>
        <source>Could not write %1 to the settings file; the application log says why.</source>
        <translation>无法将 %1 写入设置文件；原因见应用程序日志。</translation>
    </message>
    <message>
        <source>Plugins reloaded from disk.</source>
        <translation>已从磁盘重新加载插件。</translation>
    </message>
</context>
<context>
    <name>orvane::SettingsTab</name>
    <message>
        <source>System Default</source>
        <translation>系统默认</translation>
    </message>
</context>
<context>
    <name>orvane::WhatsNewTab</name>
    <message>
        <source>Show or hide the release notes</source>
        <translation>显示或隐藏版本说明</translation>
    </message>
    <message>
        <source>Release notes</source>
        <translation>版本说明</translation>
    </message>
</context>
<context>
    <name>orvane::Worker</name>
    <message>
        <source>Failed to encrypt %1: %2</source>
        <translation>加密 %1 失败：%2</translation>
    </message>
    <message>
        <source>Failed to decrypt %1: %2</source>
        <translation>解密 %1 失败：%2</translation>
    </message>
</context>
</TS>
